#pragma once
#include <cstdint>
#include <string>

#include "engine/component.h"

namespace citydrive {

class Text;

/// Counts collections on screen: the scene binds its OnCollected to pickups' OnCollected events. The text
/// reads `prefix`, the count and `postfix`, with nothing added between them.
class CollectibleCounter : public Component {
  public:
    Text* counterText = nullptr;  ///< the count's text
    std::string prefix;           ///< text before the count, default empty
    std::string postfix;          ///< text after the count, default empty
    int32_t count = 0;            ///< collections counted, default 0

    void Awake() override;

    /// Back to 0.
    void Reset();
    /// One more collection.
    void OnCollected();
    /// The count (not const: buttons and Invoke reach it by name).
    int32_t GetValue() { return count; }

  private:
    /// Writes prefix, count and postfix into the text.
    void Show();
};

}  // namespace citydrive
