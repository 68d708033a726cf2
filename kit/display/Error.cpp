#include "kit/display/Error.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"

Error::Error(String m, int id) : message(std::move(m)), errorID(id) {}

String Error::getStackTrace() { return toString(); }

String Error::toString() {
    if (errorID != 0) return name + ": Error #" + std::to_string(errorID) + ": " + message;
    return message.empty() ? name : name + ": " + message;
}

void Error::raise(const String& m, int id) { throwValue(Dynamic(make<Error>(m, id))); }

RangeError::RangeError(String m, int id) : Error(std::move(m), id) { name = "RangeError"; }
void RangeError::raise(const String& m, int id) { throwValue(Dynamic(make<RangeError>(m, id))); }

ArgumentError::ArgumentError(String m, int id) : Error(std::move(m), id) { name = "ArgumentError"; }
void ArgumentError::raise(const String& m, int id) { throwValue(Dynamic(make<ArgumentError>(m, id))); }

IOError::IOError(String m, int id) : Error(std::move(m), id) { name = "IOError"; }
void IOError::raise(const String& m, int id) { throwValue(Dynamic(make<IOError>(m, id))); }

EOFError::EOFError(String m, int id) : IOError(std::move(m), id) { name = "EOFError"; }
void EOFError::raise() { throwValue(Dynamic(make<EOFError>())); }

Error* asError(const Dynamic& thrown) { return thrown.as<Error>(); }

RT_REGISTER_CLASS(Error, "Error", Object) {
    b.ctor<String, int>({Dynamic(""), Dynamic(0)});
    RT_FIELD(message);
    RT_FIELD(errorID);
    RT_FIELD(name);
    RT_METHOD(getStackTrace);
    RT_METHOD(toString);
}
RT_REGISTER_CLASS(RangeError, "RangeError", Error) { b.ctor<String, int>({Dynamic(""), Dynamic(0)}); }
RT_REGISTER_CLASS(ArgumentError, "ArgumentError", Error) { b.ctor<String, int>({Dynamic(""), Dynamic(0)}); }
RT_REGISTER_CLASS(IOError, "IOError", Error) { b.ctor<String, int>({Dynamic(""), Dynamic(0)}); }
RT_REGISTER_CLASS(EOFError, "EOFError", IOError) {
    b.ctor<String, int>({Dynamic("End of file was encountered"), Dynamic(2030)});
}
