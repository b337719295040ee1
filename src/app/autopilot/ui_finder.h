#pragma once
// Finds the controls the autopilot presses by what they do, the way a player reads a button by its label:
// a control is known by the operation its scene wiring calls ("StartMission", "GetReward",
// "ShowAdConsensus" with "doubleReward", "SetFalse" on the gift panel, ...). The scene's ids stay free to
// change; the transcript names the control by its id.
#include <optional>
#include <string>
#include <vector>

namespace citydrive {

class Button;
class GameObject;
class Scene;
class Toggle;

/// What a control's scene wiring must call.
struct Wiring {
    std::string method;                  ///< the operation's name
    std::optional<std::string> text;     ///< its text argument, when it must be this one
    const GameObject* object = nullptr;  ///< its object argument, when it must be this one

    // Implicit from a plain name, so the common case reads FindButton("GetReward").
    Wiring(const char* m) : method(m) {}
    Wiring(std::string m) : method(std::move(m)) {}
    Wiring(std::string m, std::string t) : method(std::move(m)), text(std::move(t)) {}
    Wiring(std::string m, const GameObject* o) : method(std::move(m)), object(o) {}
};

class UiFinder {
  public:
    /// Reads the controls of `scene` afresh (every button and toggle, shown or not).
    void Scan(Scene& scene);
    /// Forgets every control (the scene is going away).
    void Clear();

    /// A shown, pressable button wired to `wiring`, under `within` when given; null when there is none.
    Button* FindButton(const Wiring& wiring, const GameObject* within = nullptr) const;
    /// The same for a button that may be greyed out (shown, whatever its interactable flag).
    Button* FindShownButton(const Wiring& wiring, const GameObject* within = nullptr) const;
    /// A shown toggle wired to `wiring`; null when there is none.
    Toggle* FindToggle(const Wiring& wiring, const GameObject* within = nullptr) const;

    /// Whether `object` is shown (active with all its parents) and not destroyed.
    static bool Shown(const GameObject* object);
    /// How the transcript names a control: "#id", or its name in quotes when it has no id.
    static std::string Describe(const GameObject& object);

  private:
    Button* Find(const Wiring& wiring, const GameObject* within, bool pressable) const;
    std::vector<Button*> buttons_;
    std::vector<Toggle*> toggles_;
};

}  // namespace citydrive
