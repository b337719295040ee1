#pragma once
#include <string>

namespace citydrive {

/// Opens web addresses in the system browser or store app. Only http:// and https:// addresses made of
/// printable ASCII are accepted: no control characters, no whitespace, and nothing beyond ASCII (addresses
/// with other characters are percent-encoded), so an address can never smuggle a second argument, a line
/// break or a look-alike character to the program that opens it.
class LinkOpener {
  public:
    /// Longest address accepted, in bytes; 4096
    static constexpr size_t kMaxAddressLength = 4096;

    virtual ~LinkOpener() = default;

    /// Opens `address`; false when it was refused or could not be started, with the reason in LastError().
    bool Open(const std::string& address);
    /// Why the last Open returned false; empty after a success.
    const std::string& LastError() const { return lastError_; }

    /// True when `address` may be opened; otherwise false with the reason in `reason`.
    static bool IsAllowedAddress(const std::string& address, std::string& reason);

  protected:
    /// Starts the opener for an address that has passed the checks; false with a reason when it cannot.
    virtual bool Launch(const std::string& address, std::string& reason) = 0;
    /// Told about every refused address; nothing by default.
    virtual void OnRefused(const std::string& address, const std::string& reason) {}

  private:
    std::string lastError_;
};

}  // namespace citydrive
