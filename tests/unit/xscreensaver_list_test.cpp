// Editing XScreenSaver's programs list: Vorlune's entry goes in once, comes
// out again, and no other line changes; text that is not resource text is
// refused. The expected files are written out by hand.
#include <gtest/gtest.h>

#include <string>

#include "host/native/xscreensaver_list.h"

namespace {
// XScreenSaver's own spacing of an entry, and ours.
const std::string kOurs = "  GL: \t\t\t\tvorlune --root\t\t\t\t    \\n";

// A programs resource spread over continuation lines. Each entry ends in a literal "\n", followed
// by a backslash before the line end for every entry except the last, which ends the resource.
const std::string kSettings =
    "# XScreenSaver Preferences File\n"
    "timeout:\t0:10:00\n"
    "mode:\t\trandom\n"
    "programs:\t\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "- GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\n"
    "\n"
    "pointerHysteresis:\t10\n";

// The same file with kOurs as the first entry, directly under the "programs:" line and followed by
// its own continuation backslash. Every other line is byte for byte the same as in kSettings.
const std::string kSettingsWithOurs =
    "# XScreenSaver Preferences File\n"
    "timeout:\t0:10:00\n"
    "mode:\t\trandom\n"
    "programs:\t\t\t\t\t\t\t\t      \\\n" +
    kOurs + "\\\n" +
    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "- GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\n"
    "\n"
    "pointerHysteresis:\t10\n";

// AddVorlune takes the file text and a defaults resource, and returns ok, changed, the new text
// and an error. A second call on its own output must report no change, so adding never makes a
// duplicate entry.
TEST(XScreenSaverList, AddPutsOneEntryFirstAndChangesNoOtherLine) {
    const ListEdit added = AddVorlune(kSettings, "");
    ASSERT_TRUE(added.ok) << added.error;
    ASSERT_TRUE(added.changed);
    EXPECT_EQ(added.text, kSettingsWithOurs);
    const ListEdit again = AddVorlune(added.text, "");
    EXPECT_TRUE(again.ok);
    EXPECT_FALSE(again.changed) << "a second entry:\n" << again.text;
}

// Removing gives back exactly the text before adding. Removing when no entry is present succeeds
// and reports no change.
TEST(XScreenSaverList, RemoveGivesBackTheFileBeforeAdd) {
    const ListEdit removed = RemoveVorlune(kSettingsWithOurs);
    ASSERT_TRUE(removed.ok) << removed.error;
    ASSERT_TRUE(removed.changed);
    EXPECT_EQ(removed.text, kSettings);
    const ListEdit again = RemoveVorlune(kSettings);
    EXPECT_TRUE(again.ok);
    EXPECT_FALSE(again.changed);
}

// Our entry is found by the program name whatever surrounds it: bare and tab-indented, after "-
// GL:" with extra options, after a quoted label with a full path, or after a "default-n:" label
// with a one-dash option.
TEST(XScreenSaverList, AnEntryOfOursInAnyFormCounts) {
    for (const std::string line : {"\t\t\t\tvorlune --root\t\\n\\", "- GL: vorlune --root --fps \\n\\",
                                   "  GL: \"Vorlune\" /usr/libexec/xscreensaver/vorlune --root \\n\\",
                                   "default-n:   vorlune -root \\n\\"}) {
        // Each form is the first of two entries, so removing it must leave only the programs line
        // and maze's line.
        const std::string file = "programs: \\\n" + line + "\n\t\tmaze --root \\n\n";
        const ListEdit added = AddVorlune(file, "");
        EXPECT_TRUE(added.ok && !added.changed) << line;
        const ListEdit removed = RemoveVorlune(file);
        EXPECT_EQ(removed.text, "programs: \\\n\t\tmaze --root \\n\n") << line;
    }
    // Not ours: a program whose name only contains ours.
    const ListEdit other = AddVorlune("programs: \\\n  GL: vorlune-extra --root \\n\n", "");
    EXPECT_TRUE(other.changed);
}

// A one-line list gains a continuation after "programs:" and its old value moves below ours;
// removing joins it back into one line. In an empty list ours becomes the last entry, with no
// backslash after it. Blanks after the colon stay ahead of the added backslash.
TEST(XScreenSaverList, TheListsEdgesAndForms) {
    struct Case {
        const char* what;
        // afterremove is what removing gives from afteradd. With no list and no defaults, adding
        // creates "programs:\t", and removing leaves that empty list behind instead of deleting
        // it.
        std::string before, afteradd, afterremove;  // afterremove: of afteradd
    };
    const Case cases[] = {
        // A one-line list keeps its value, blanks and all, on the line
        // after ours, and is one line again without ours.
        {"a one-line list", "programs: maze --root\n", "programs:\\\n" + kOurs + "\\\n maze --root\n",
         "programs: maze --root\n"},
        {"a one-line list spaced with tabs", "programs:\t\t\t\t\t\t\true\n",
         "programs:\\\n" + kOurs + "\\\n\t\t\t\t\t\t\true\n", "programs:\t\t\t\t\t\t\true\n"},
        {"an empty list", "programs:\n", "programs:\\\n" + kOurs + "\n", "programs:\n"},
        {"an empty list with blanks", "programs: \t \n", "programs: \t \\\n" + kOurs + "\n", "programs: \t \n"},
        {"no final line end", "a: 1\nprograms: \\\n  maze --root \\n", "a: 1\nprograms: \\\n" + kOurs + "\\\n  maze --root \\n",
         "a: 1\nprograms: \\\n  maze --root \\n"},
        {"no list at all, no defaults known", "timeout: 0:10:00\n", "timeout: 0:10:00\nprograms:\t\\\n" + kOurs + "\n",
         "timeout: 0:10:00\nprograms:\t\n"},
    };
    for (const Case& c : cases) {
        const ListEdit added = AddVorlune(c.before, "");
        ASSERT_TRUE(added.ok) << c.what << ": " << added.error;
        EXPECT_EQ(added.text, c.afteradd) << c.what;
        const ListEdit removed = RemoveVorlune(added.text);
        ASSERT_TRUE(removed.ok) << c.what << ": " << removed.error;
        EXPECT_EQ(removed.text, c.afterremove) << c.what;
    }
}

// Our entry as the list's last line: the line before it must end the list.
TEST(XScreenSaverList, RemovingTheLastEntryEndsTheListAtTheOneBefore) {
    // Ours is the last entry here, so on removal maze's line must drop its continuation backslash
    // and end the resource.
    const std::string file = "programs: \\\n  maze --root \\n\\\n" + kOurs + "\ntimeout: 1\n";
    const ListEdit removed = RemoveVorlune(file);
    ASSERT_TRUE(removed.ok) << removed.error;
    EXPECT_EQ(removed.text, "programs: \\\n  maze --root \\n\ntimeout: 1\n");
}

// Without a list, XScreenSaver uses its defaults: the new list is those,
// ours first, under the name a preferences file uses.
TEST(XScreenSaverList, WithoutAListTheDefaultsAreKeptWithOurs) {
    // An app-defaults text: "!" starts a comment, and resource names carry a leading "*".
    const std::string appdefaults =
        "! comment\n*timeout: 0:10:00\n*programs:\t\\\n\t\tmaze --root \\n\\\n  GL: \t\tgears --root \\n\n*mode: random\n";
    // DefaultProgramsResource keeps only the *programs resource with its continuation lines and
    // drops every other line.
    const std::string defaults = DefaultProgramsResource(appdefaults);
    EXPECT_EQ(defaults, "*programs:\t\\\n\t\tmaze --root \\n\\\n  GL: \t\tgears --root \\n\n");
    // With no list in the file, the defaults become the new list: it is appended as "programs:"
    // without the "*", with ours first and then each default entry.
    const ListEdit added = AddVorlune("# mine\n", defaults);
    ASSERT_TRUE(added.ok) << added.error;
    EXPECT_EQ(added.text, "# mine\nprograms:\t\\\n" + kOurs + "\\\n\t\tmaze --root \\n\\\n  GL: \t\tgears --root \\n\n");
}

// Both Add and Remove refuse malformed input with the same message and changed false. Line numbers
// in the messages count from 1.
TEST(XScreenSaverList, TextThatIsNotResourceTextIsRefused) {
    struct Case {
        std::string file, says;
    };
    const Case cases[] = {
        {"timeout: 1\nthis is not a setting\n", "line 2 is neither a comment nor a setting"},
        {"programs: \\\n  maze --root \\n\\\n", "the setting on line 1 goes on past the end of the file"},
        {"programs: maze\nmode: one\nprograms: gears\n", "programs is set twice, on lines 1 and 3"},
        {std::string("mode: one\n\0\n", 12), "line 2 holds a NUL byte"},
        {": no name\n", "line 1 is neither a comment nor a setting"},
    };
    for (const Case& c : cases) {
        // Add and Remove must refuse in the same way, so each case is run through both.
        for (const ListEdit& edit : {AddVorlune(c.file, ""), RemoveVorlune(c.file)}) {
            EXPECT_FALSE(edit.ok) << c.says;
            EXPECT_FALSE(edit.changed) << c.says;
            EXPECT_EQ(edit.error, c.says);
        }
    }
}
}  // namespace
