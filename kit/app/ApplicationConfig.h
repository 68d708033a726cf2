#pragma once
// The configuration handed to the application kit: application fields and the window
// list. Read from a dynamic object; the kit's own command-line options then apply.
#include <vector>
#include "kit/app/WindowAttributes.h"

class ApplicationConfig : public Object {
    RT_CLASS(ApplicationConfig)
public:
    ApplicationConfig();
    String build, company, file, name, orientation, packageName, version, rootPath;
    int fps = 60;
    std::vector<Ref<WindowAttributes>> windows;
    // Kit options from the command line.
    bool headless = false;

    static Ref<ApplicationConfig> fromDynamic(const Dynamic& d);
    // The first window's attributes (a default one when the list is empty).
    WindowAttributes* window();
    // Applies the kit's own options and ignores every other argument (they belong to the
    // program): "--headless", "--window-size=WxH", "--fps=N". Bad values are traced.
    void applyCommandLine(const std::vector<String>& args);
};
