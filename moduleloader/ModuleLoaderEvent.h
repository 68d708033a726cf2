#pragma once
// Success and progress of plugin loading: one plugin loaded, every requested plugin settled,
// and the signal of a plugin's main object that its asynchronous initialisation has ended.
// Never bubbles.
#include <optional>
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"
#include "kit/events/Event.h"

class ModuleLoaderEvent : public Event {
    RT_CLASS(ModuleLoaderEvent)
public:
    explicit ModuleLoaderEvent(String type = "", std::optional<String> name = std::nullopt,
                               Ref<FastXML> propertiesXml = nullptr, Dynamic moduleMain = Dynamic());

    static const String MODULE_LOADER_COMPLETE;
    static const String MODULE_BATCH_LOADER_COMPLETE;
    static const String MODULE_INITIALIZE;

    // The plugin's descriptor; null when it has none. A value written by name that is not an
    // XML node is stored as null.
    Ref<FastXML> propertiesXml;
    // The plugin's main object; null when none was created.
    Dynamic moduleMain;
    // The plugin's name as the configuration writes it.
    std::optional<String> name;

    // Same type, name, descriptor node and main object (the references, not copies).
    Ref<Event> clone() override;
};
