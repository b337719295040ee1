#pragma once
// The browser build takes `citydrive play`'s options from its page's address, so a link, a test or a bug
// report starts the game where it needs to: `index.html?scene=City&seed=7` plays as
// `citydrive play --scene City --seed 7`. Only the options that make sense in a page are taken; paths and
// the headless mode are not (the page has no files of its own to name); a script comes as the text itself.
#include <string>
#include <string_view>
#include <vector>

namespace citydrive {

class PageAddressOptions {
  public:
    /// "play" and the options in the order the address gives them.
    std::vector<std::string> commandLine{"play"};
    /// Keys it does not take, or that lack the value they need, in order.
    std::vector<std::string> ignored;
    /// The text of `script=`: a script's steps written in the address itself (a page has no files to name);
    /// the caller stores it and passes its path as `--script`. Empty when none was given.
    std::string script;

    /// Reads the address's query (`location.search`, with or without its "?").
    static PageAddressOptions Read(std::string_view query);
    /// A query value with its percent escapes and '+' decoded; a broken escape is kept as it stands.
    static std::string Decode(std::string_view text);
};

}  // namespace citydrive
