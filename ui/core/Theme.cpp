/*
 * Keeps default skins in one map of strings, keyed by component and part; mapSkin and getSkinName
 * must build that key alike or lookups miss.
 */
#include "ui/core/Theme.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/Injector.h"

String Theme::getKey(const Dynamic& hostComponentKey) { return Injector::getKey(hostComponentKey); }

void Theme::mapSkin(const Dynamic& hostComponentKey, const Dynamic& skin, const String& partName) {
    // The "#" stays even without a part name, so component key "A" alone is stored under "A#".
    String key = getKey(hostComponentKey) + "#" + partName;
    if (!skinNameDic) skinNameDic = make<StringMap>();
    skinNameDic->map.set(key, skin);
}

Dynamic Theme::getSkinName(const Dynamic& hostComponentKey, const String& partName) {
    String key = getKey(hostComponentKey) + "#" + partName;
    if (!skinNameDic) return Dynamic();
    return skinNameDic->map.get(key);
}

RT_REGISTER_CLASS(Theme, "org.zavevuzo.kivUI.core.Theme", Object) {
    RT_FIELD(skinNameDic);
    RT_METHOD(mapSkin, {Dynamic("")});
    RT_METHOD(getKey);
    RT_METHOD(getSkinName, {Dynamic("")});
}
