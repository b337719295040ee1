#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace citydrive {

/// The `citydrive` command: parses the command line and runs the subcommand.
///
///   citydrive play   [--prefs PATH] [--scene NAME | --scene-file PATH] [--offline] [--no-fill] [--seed N]
///                    [--headless] [--script FILE] [--record FILE] [--dump FILE] [--seconds S] [--verbose]
///   citydrive demo   [--headless] [--prefs PATH] [--seed N] [--speed X] [--minutes M]
///   citydrive save   show [--json] | export | import FILE | reset      [--prefs PATH]
///   citydrive prefs  list | get KEY | set KEY int|text VALUE | delete KEY | delete-all  [--prefs PATH]
///   citydrive screenshot --out FILE.png [--frames N] [--scene NAME | --scene-file PATH] [--prefs PATH]
///   citydrive scene  check FILE...
///
/// Exit codes: 0 done; 1 the work failed or was refused (a message says why); 2 the command line is wrong.
class CitydriveCommand {
  public:
    static constexpr int kBadArguments = 2;

    CitydriveCommand(std::ostream& out, std::ostream& err, std::istream& in);

    int Run(int argc, const char* const* argv);
    /// `args` without the program name.
    int Run(const std::vector<std::string>& args);

  private:
    std::ostream& out_;
    std::ostream& err_;
    std::istream& in_;
};

}  // namespace citydrive
