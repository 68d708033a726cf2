#pragma once
// The application: its configuration, its one window (SDL2, or headless when asked or
// when there is no display) with the stage, and the frame loop. The configured frame
// rate is a cap: between frames the loop sleeps, and while no frame has work (no frame
// listener, nothing to paint, no timer due) it sleeps until a timer, input or a post
// from another thread.
#include <memory>
#include "kit/app/ApplicationConfig.h"
#include "kit/app/Window.h"
#include "kit/display/Stage.h"

class Application : public Object {
    RT_CLASS(Application)
public:
    explicit Application(const Ref<ApplicationConfig>& config = nullptr);
    ~Application() override;
    // The application being run (the last one created), or null.
    static Application* current();

    ApplicationConfig* config() const { return _config.get(); }
    Stage* get_stage() const { return _stage.get(); }
    bool isHeadless() const { return _window->isHeadless(); }
    bool isFullScreen() const { return _window->isFullScreen(); }

    // Runs frames until quit() or the window closes; answers the exit code. On the manual
    // kit clock it steps at the frame rate and never blocks.
    int exec();
    // One frame: native input into the stage, the stage's frame, presenting.
    void step();
    // Makes exec() return code after the current frame.
    void quit(int code = 0);
    // The first window takes a new size; the content keeps its coordinates and scale.
    void resizeWindow(int width, int height);

private:
    Ref<ApplicationConfig> _config;
    Ref<Stage> _stage;
    std::unique_ptr<Window> _window;
    bool _running = false;
    int _exitCode = 0;
};
