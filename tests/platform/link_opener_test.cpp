// Only web addresses leave the game, and they reach the opener as one untouched argument.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/recording_link_opener.h"
#include "platform/system_link_opener.h"
#include "platform/temp_dir.h"

namespace citydrive {
namespace {

// One address and the verdict expected for it. The address is a std::string because one row holds
// a NUL byte, where a C string would end.
struct AddressCase {
    std::string address;
    bool allowed;
};

// The row with the NUL byte passes its length, 21: 19 bytes of address, the NUL and the x. The
// no-break space row is split into two literals because a hex escape takes in every hex digit
// after it and would swallow the "a" of "ample". The last row is 20 + 5000 = 5020 bytes, refused
// for its length alone.
const AddressCase kAddresses[] = {
    {"https://play.google.com/store/apps/details?id=com.example.citydrive", true},
    {"http://example.com", true},
    {"HTTPS://Example.com/Path", true},
    {"https://example.com/?q=a%20b&x='y'#frag", true},
    {"https://example.com/$(touch /tmp/x)", false},  // the space
    {"javascript:alert(1)", false},
    {"JavaScript://example.com/%0Aalert(1)", false},
    {"file:///etc/passwd", false},
    {"ftp://example.com/file", false},
    {"mailto:someone@example.com", false},
    {"market://details?id=com.example", false},
    {"//example.com", false},
    {"example.com", false},
    {"", false},
    {"https://", false},
    {"https:///path", false},
    {"http://a b", false},
    {" https://example.com", false},
    {"https://example.com\n--new-window", false},
    {"https://example.com\t", false},
    {std::string("https://example.com\0x", 21), false},
    {"https://example.com/\x1b[31m", false},
    {"https://example.com/\x7f", false},
    {"https://ex\xc2\xa0"
     "ample.com",
     false},                              // no-break space
    {"https://\xd0\xb0pple.com", false},  // Cyrillic look-alike
    {"https://example.com/" + std::string(5000, 'a'), false},
};

TEST(LinkOpener, OpensOnlyWellFormedWebAddresses) {
    RecordingLinkOpener opener;
    std::vector<std::string> expectedOpened;
    // The static check and Open must give the same verdict on each row, and a reason must be
    // present exactly when the address was refused.
    for (const AddressCase& c : kAddresses) {
        // Cut to 80 bytes so that the 5020-byte address does not flood a failure message.
        SCOPED_TRACE(c.address.substr(0, 80));
        std::string reason;
        EXPECT_EQ(LinkOpener::IsAllowedAddress(c.address, reason), c.allowed);
        EXPECT_EQ(opener.Open(c.address), c.allowed);
        EXPECT_EQ(opener.LastError().empty(), c.allowed) << opener.LastError();
        if (c.allowed) expectedOpened.push_back(c.address);
    }
    EXPECT_EQ(opener.Opened(), expectedOpened);
    // Each address ends up in exactly one of the two lists: 26 rows, 4 opened, 22 refused.
    EXPECT_EQ(opener.Refused().size(), std::size(kAddresses) - expectedOpened.size());
}

TEST(LinkOpener, RefusalReasonNamesTheCauseWithoutRawControlBytes) {
    RecordingLinkOpener opener;
    // A line feed and an escape byte in the address must not reach the reason, where they would
    // break a log line or change the terminal that shows it.
    EXPECT_FALSE(opener.Open("https://example.com\n\x1b[2J"));
    EXPECT_NE(opener.LastError().find("control character"), std::string::npos) << opener.LastError();
    EXPECT_EQ(opener.LastError().find('\n'), std::string::npos);
    EXPECT_EQ(opener.LastError().find('\x1b'), std::string::npos);
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_NE(opener.LastError().find("only http:// and https://"), std::string::npos) << opener.LastError();
    // A successful open must clear the reason left by the refusal before it.
    EXPECT_TRUE(opener.Open("https://example.com"));
    EXPECT_TRUE(opener.LastError().empty());
}

TEST(LinkOpener, FailedLaunchIsReportedNotRecorded) {
    RecordingLinkOpener opener;
    // The address is a valid one, so the false result can only come from the launch. Opened lists
    // successful launches, not attempts.
    opener.SetLaunchFails(true);
    EXPECT_FALSE(opener.Open("https://example.com"));
    EXPECT_FALSE(opener.LastError().empty());
    EXPECT_TRUE(opener.Opened().empty());
}

TEST(SystemLinkOpener, MissingOpenerProgramIsAFailureWithAReason) {
    SystemLinkOpener opener("citydrive-no-such-opener");
    EXPECT_FALSE(opener.Open("https://example.com"));
    EXPECT_NE(opener.LastError().find("citydrive-no-such-opener"), std::string::npos) << opener.LastError();
}

TEST(SystemLinkOpener, RefusesBeforeStartingAnything) {
    testing::TempDir dir;
    const std::string marker = dir / "started";
    const std::string script = dir / "opener.sh";
    // The script needs its execute bit, set next; without it the script could not start and the
    // missing marker would prove nothing.
    testing::WriteFileBytes(script, "#!/bin/sh\ntouch '" + marker + "'\n");
    ::chmod(script.c_str(), 0700);
    SystemLinkOpener opener(script);
    EXPECT_FALSE(opener.Open("javascript:alert(1)"));
    // A started script may still be running when Open returns, so checking for the marker at once
    // could pass too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_NE(::access(marker.c_str(), F_OK), 0);
}

TEST(SystemLinkOpener, PassesTheAddressAsOneArgumentWithoutAShell) {
    testing::TempDir dir;
    // The script writes to a ".part" file and renames it to this name, so once the file exists its
    // content is complete.
    const std::string out = dir / "argv";
    const std::string pwned = dir / "pwned";
    const std::string script = dir / "opener.sh";
    // Writes its argument count and its first argument, then marks that it has finished.
    testing::WriteFileBytes(script, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + out + ".part'\nmv '" +
                                        out + ".part' '" + out + "'\n");
    ::chmod(script.c_str(), 0700);
    // Shell syntax that would run a command if anything between here and the opener read it as shell.
    const std::string address = "https://example.com/?a=$(touch${IFS}" + pwned + ")&b=`id`;c='1'|d\"2\"";

    // The address has ${IFS} where a command would have a space, because a real space would get it
    // refused before the script ran.
    SystemLinkOpener opener(script);
    ASSERT_TRUE(opener.Open(address)) << opener.LastError();
    // Polls for at most 500 x 10 ms = 5 seconds and stops as soon as the output appears.
    for (int i = 0; i < 500 && ::access(out.c_str(), F_OK) != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The count of 1 shows that the semicolon, pipe and quotes did not split the address, and the
    // text after it that nothing was expanded.
    EXPECT_EQ(testing::ReadFileBytes(out), "1|" + address);
    EXPECT_NE(::access(pwned.c_str(), F_OK), 0);
}

}  // namespace
}  // namespace citydrive
