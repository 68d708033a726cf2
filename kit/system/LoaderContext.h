#pragma once
// Options of a Loader load. Nothing loaded is ever run as code, whatever is asked here.
#include "runtime/Dynamic.h"

class LoaderContext : public Object {
    RT_CLASS(LoaderContext)
public:
    explicit LoaderContext(bool checkPolicyFile = false) : checkPolicyFile(checkPolicyFile) {}
    bool checkPolicyFile;
    // "onDemand" or "onLoad"; images are always decoded while they load here.
    String imageDecodingPolicy = "onDemand";
    bool allowCodeImport = false;
};
