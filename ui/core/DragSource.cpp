/*
 * Keeps the data and handlers of a drag in two objects keyed by format, beside a list of the
 * format names. The add methods write both the list and one of the objects; hasFormat reads only
 * the list, and dataForFormat only the objects.
 */
#include "ui/core/DragSource.h"
#include "runtime/ClassBuilder.h"
#include "compat/avatar/ObjectOperation.h"
#include "compat/avatar/SignOperation.h"

DragSource::DragSource() {
    dataHolder = make<DynamicObject>();
    formatHandlers = make<DynamicObject>();
    _formats = make<Array>();
}

void DragSource::addData(const Dynamic& data, const String& format) {
    _formats->push(Dynamic(format));
    ObjectOperation::setFieldByBracketInDynamic(Dynamic(dataHolder), Dynamic(format), data);
}

void DragSource::addHandler(const Dynamic& handler, const String& format) {
    _formats->push(Dynamic(format));
    ObjectOperation::setFieldByBracketInDynamic(Dynamic(formatHandlers), Dynamic(format), handler);
}

Dynamic DragSource::dataForFormat(const String& format) {
    Dynamic data = ObjectOperation::getFieldByBracketInDynamic(Dynamic(dataHolder), Dynamic(format));
    // Data stored as null counts as absent, so a handler for the same format still gets its turn.
    if (!data.isNull()) return data;
    Dynamic handler = ObjectOperation::getFieldByBracketInDynamic(Dynamic(formatHandlers), Dynamic(format));
    if (handler.toBool()) return handler.call({});
    return Dynamic();
}

bool DragSource::hasFormat(const String& format) {
    Dynamic wanted(format);
    // The count is fixed at the start while the size is checked again at each step, so a list that
    // shrinks during a comparison is not overrun.
    size_t n = _formats->items.size();
    for (size_t i = 0; i < n && i < _formats->items.size(); ++i)
        if (SignOperation::equals(wanted, _formats->items[i])) return true;
    return false;
}

RT_REGISTER_CLASS(DragSource, "org.zavevuzo.kivUI.core.DragSource", Object) {
    RT_FIELD(dataHolder);
    RT_FIELD(formatHandlers);
    RT_PROP_READONLY(formats);
    RT_METHOD(addData);
    RT_METHOD(addHandler);
    RT_METHOD(dataForFormat);
    RT_METHOD(hasFormat);
}
