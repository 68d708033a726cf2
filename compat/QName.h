#pragma once
// A qualified name of converted code: a local name and a name-space text.
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

class QName : public Object {
    RT_CLASS(QName)
public:
    // The first argument is not used; the second's text form becomes the local name.
    QName(const Dynamic& space = Dynamic(), const Dynamic& local = Dynamic());

    Dynamic get_localName() { return localName_; }
    Dynamic get_spaceName() { return spaceName_; }
    // Store the value's text form (null stays null) and return it.
    Dynamic set_localName(const Dynamic& v);
    Dynamic set_spaceName(const Dynamic& v);

    String toString() override { return "_" + localName_.toString(); }

private:
    Dynamic localName_;  // text
    Dynamic spaceName_;  // text
};
