#pragma once
// Fetches one plugin configuration as raw bytes, decodes it and turns it into records.
// Dispatches "complete" once data holds them, or "ioError" (a copy of the request's failure,
// also of a refused request, or one naming why the file could not be decoded or read; data
// stays null then).
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"
#include "kit/events/EventDispatcher.h"
#include "moduleloader/ConfigData.h"

class ConfigLoader : public EventDispatcher {
    RT_CLASS(ConfigLoader)
public:
    ConfigLoader();

    // Starts the request and returns; "?v=" and a random number are appended only with the
    // development switch on. The loader stays alive until the request has answered.
    void load(const String& url);
    Ref<ConfigData> get_data() { return _data; }

    void onLoadComplete(Event* event);
    void onLoadIoError(Event* event);

    // The error code of the loader's own failure reports.
    static constexpr int ERROR_ID = 7003;

private:
    Ref<FastXML> _configXml;
    Ref<ConfigData> _data;
};
