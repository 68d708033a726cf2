#pragma once
// The kit's error objects, thrown as dynamic values (throwValue(Dynamic(err))).
#include "runtime/Dynamic.h"

class Error : public Object {
    RT_CLASS(Error)
public:
    explicit Error(String message = "", int id = 0);
    String message;
    int errorID;
    String name = "Error";
    String getStackTrace();
    String toString() override;  // "Error: message" (or "Error #id: message")
    // Throws a new error of this kind as a dynamic value.
    [[noreturn]] static void raise(const String& message, int id = 0);
};

class RangeError : public Error {
    RT_CLASS(RangeError)
public:
    explicit RangeError(String message = "", int id = 0);
    [[noreturn]] static void raise(const String& message, int id = 0);
};

class ArgumentError : public Error {
    RT_CLASS(ArgumentError)
public:
    explicit ArgumentError(String message = "", int id = 0);
    [[noreturn]] static void raise(const String& message, int id = 0);
};

class IOError : public Error {
    RT_CLASS(IOError)
public:
    explicit IOError(String message = "", int id = 0);
    [[noreturn]] static void raise(const String& message, int id = 0);
};

// A read past the end of a byte buffer: id 2030, "End of file was encountered".
class EOFError : public IOError {
    RT_CLASS(EOFError)
public:
    explicit EOFError(String message = "End of file was encountered", int id = 2030);
    [[noreturn]] static void raise();
};

// The error object of a caught exception value, or null when the value is not one.
Error* asError(const Dynamic& thrown);
