// The device store on a full disk and on a read-only mount: it says what is wrong, reads what it holds, and
// a write that cannot happen, of any kind, changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/preference_batch.h"
#include "platform/private_mount.h"
#include "platform/sqlite_preference_store.h"
#include "platform/temp_dir.h"

namespace citydrive::testing {
namespace {

using Cause = PreferenceStoreError::Cause;

// Runs the store in small private mounts that are full, nearly full or read-only. Each test seeds
// known values while there is still room, restricts the mount, and then checks that refused writes
// report the right cause and leave the seeded values alone. The test bodies collect failures in
// Findings and return them as text to ExpectAllWellInPrivateMount instead of asserting on the
// spot. The order of seeding, restricting and opening decides whether the store meets the trouble
// at opening or at its first write.
void Seed(const std::string& path) {
    SqlitePreferenceStore store(path);
    store.SetString("save", "<SaveState><money>1500</money></SaveState>");
    store.SetInt("PlayerTotalMoney", 700);
    store.SetFloat("volume", 0.5f);
}

/// Every kind of write on `store` fails with `cause`, naming it in words, and leaves the seeded values.
void ExpectEveryWriteRefused(SqlitePreferenceStore& store, Cause cause, const std::string& words,
                             Findings& found) {
    // Each write would change a seeded value if it went through: the new numbers and texts differ
    // from the seeds, and the deletes remove them.
    const struct {
        const char* kind;
        std::function<void()> write;
    } writes[] = {
        {"int", [&] { store.SetInt("PlayerTotalMoney", 1); }},
        {"float", [&] { store.SetFloat("volume", 1.0f); }},
        {"text", [&] { store.SetString("save", "new"); }},
        {"delete", [&] { store.DeleteKey("save"); }},
        {"delete-all", [&] { store.DeleteAll(); }},
        {"batch",
         [&] { store.Apply(PreferenceBatch().SetInt("PlayerTotalMoney", 2).SetString("save", "x")); }},
    };
    for (const auto& write : writes) {
        try {
            write.write();
            // Recorded, not thrown, so one wrong result does not hide what the other kinds of
            // write do.
            found.Expect(false, std::string(write.kind) + ": the write reported success");
        } catch (const PreferenceStoreError& error) {
            const std::string message = error.what();
            // The cause is checked apart from the wording, since callers can branch on the one
            // while the player reads the other.
            found.Expect(error.cause() == cause, std::string(write.kind) + ": wrong cause: " + message);
            found.Expect(message.find(words) != std::string::npos, std::string(write.kind) + ": " + message);
            found.Expect(message.find(store.Path()) != std::string::npos,
                         std::string(write.kind) + ": " + message);
        }
    }
    // Read back after all the attempts, so a delete that took effect despite its error shows up
    // here as a missing value.
    found.Expect(store.GetString("save") == "<SaveState><money>1500</money></SaveState>",
                 "the record changed");
    found.Expect(store.GetInt("PlayerTotalMoney") == 700, "the int changed");
    found.Expect(store.GetFloat("volume") == 0.5f, "the float changed");
}

TEST(SqliteStoreOnASmallDisk, AFullDiskAtStartIsReadAndRefusesEveryWriteWithNoSpace) {
    // The mount holds 256 << 10 bytes, which is 256 KiB: room for the seeded store, and little to
    // fill.
    ExpectAllWellInPrivateMount(256 << 10, [](const std::string& folder) {
        Findings found;
        const std::string path = folder + "/prefs.db";
        // Seeding has to come before filling, and opening after it, so that the store meets a full
        // disk at opening.
        Seed(path);
        FillLeaving(folder, 0);
        SqlitePreferenceStore store(path);
        // The reason must be known from opening alone, before a write has been tried.
        found.Expect(store.ReadOnlyReason() == "no space left on the device",
                     "reason: " + store.ReadOnlyReason());
        ExpectEveryWriteRefused(store, Cause::NoSpace, "no space left on the device", found);
        return found.text();
    });
}

TEST(SqliteStoreOnASmallDisk, ABatchTooBigForTheDiskLeavesNoneOfItsWrites) {
    ExpectAllWellInPrivateMount(256 << 10, [](const std::string& folder) {
        Findings found;
        const std::string path = folder + "/prefs.db";
        Seed(path);
        // Opened before the disk is filled, unlike in the test above, so this store starts out
        // writable and runs out of space in the middle of a write.
        SqlitePreferenceStore store(path);
        FillLeaving(folder, 32 << 10);
        try {
            // The text needs 200 KiB where 32 KiB are left. The two ints around it are small, so
            // finding either of them afterwards would mean that the batch was stored in part.
            store.Apply(PreferenceBatch()
                            .SetInt("PlayerTotalMoney", 0)
                            .SetString("save", std::string(200 << 10, 'x'))
                            .SetInt("vendor1Sold", 3));
            found.Expect(false, "a batch larger than the disk reported success");
        } catch (const PreferenceStoreError& error) {
            found.Expect(error.cause() == Cause::NoSpace, std::string("cause: ") + error.what());
        }
        found.Expect(store.GetInt("PlayerTotalMoney") == 700, "the money of a refused batch was stored");
        // Seed does not write this key, so its presence could only come from the refused batch.
        found.Expect(!store.HasKey("vendor1Sold"), "the mark of a refused batch was stored");
        // The store goes on: a write that fits is kept.
        store.SetInt("PlayerTotalMoney", 800);
        // Reads through a second store with its own connection, which shows that the value reached
        // the file and not just the first store's memory.
        found.Expect(SqlitePreferenceStore(path).GetInt("PlayerTotalMoney") == 800, "a later write was lost");
        return found.text();
    });
}

TEST(SqliteStoreOnASmallDisk, AReadOnlyMountIsReadAndRefusesEveryWriteAsReadOnly) {
    ExpectAllWellInPrivateMount(256 << 10, [](const std::string& folder) {
        Findings found;
        const std::string path = folder + "/prefs.db";
        Seed(path);
        // A failed remount is returned as a finding, because on a mount that is still writable the
        // checks below would say nothing about read-only ones.
        if (!MakeReadOnly(folder)) return std::string("cannot remount read-only");
        SqlitePreferenceStore store(path);
        found.Expect(store.ReadOnlyReason() == "the store is read-only", "reason: " + store.ReadOnlyReason());
        ExpectEveryWriteRefused(store, Cause::ReadOnly, "read-only", found);
        return found.text();
    });
}

}  // namespace
}  // namespace citydrive::testing
