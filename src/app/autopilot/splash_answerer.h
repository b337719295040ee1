#pragma once
// Answers the consent splash as a first-time player does: ticks the privacy-policy box, confirms, and allows
// personalised adverts. It only acts on what the splash shows, so a later run with both answers stored
// passes the splash untouched (and the transcript has no consent lines).
namespace citydrive {

class AutopilotContext;
class SplashScreenOK;

class SplashAnswerer {
  public:
    /// One frame; true while the scene is a splash (nothing else should act then).
    bool Tick(AutopilotContext& context);
    /// The scene changed: look for the splash again.
    void SceneChanged();

  private:
    SplashScreenOK* splash_ = nullptr;
    bool looked_ = false;
    double lastPress_ = -100.0;
};

}  // namespace citydrive
