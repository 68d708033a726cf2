#pragma once
// Start-up: builds the application configuration, creates the application and its
// window, preloads the asset manifest, then puts the document class on the stage.
#include <vector>
#include "runtime/Containers.h"

class Stage;

class ApplicationMain : public Object {
    RT_CLASS(ApplicationMain)
public:
    // Builds the configuration, lets the kit apply its own command-line options (args,
    // program name first) and runs create; returns only when the frame loop ends.
    static int main(const std::vector<String>& args = {});
    // The configuration of the updater's application and its one window.
    static Ref<DynamicObject> configuration();
    // Runs the application; answers the frame loop's result.
    static int create(const Dynamic& config, const std::vector<String>& args = {});
    // The preloader's completion: the document class on the stage.
    static void start(Stage* stage);
};
