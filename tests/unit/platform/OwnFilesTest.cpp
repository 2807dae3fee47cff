/*
 * Tests the checks on files the program runs or writes. For each case, RunRuleTest builds a small
 * tree with set modes, owners and links, then asks whyNotRunnable about one path; an empty answer
 * means the program may run. The second test checks three things. openOwnFile and
 * openOwnFileToAppend refuse a pipe and a symbolic link. A committed FileReplacement puts a
 * regular file in place of a link and leaves the link's target unchanged. A file they create gets
 * no group or other read and write bits.
 */
#include "platform/OwnFiles.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QStringPrinting.h"

using namespace Qt::StringLiterals;

namespace {

// Owner for entries that must belong to someone other than root. Giving one away needs root, which
// is what needsRoot marks.
constexpr uid_t kAnotherUser = 65534;

// A little tree of folders, files and links below a temporary folder, each entry with its mode and
// owner; then whether the program at one path may be run.
struct Entry {
    const char* path;  // below the temporary folder; a folder ends with '/'
    mode_t mode;
    // Applied only when the test runs as root; otherwise every entry stays the running user's.
    uid_t owner = 0;
    // The mode is not applied to a link, because the link branch never calls chmod.
    const char* linkTo = nullptr;  // a link to this (as written) instead of a file or folder
};

struct RunCase {
    const char* name;
    std::vector<Entry> tree;
    const char* program;
    bool runnable;
    bool needsRoot = false;  // to give an entry to another user
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class RunRuleTest : public ::testing::TestWithParam<RunCase> {};

// "GroupCanWriteTheProgram" (0775) and "OthersCanWriteItsFolder" (0777) are refused.
// "RootsStickyFolderAbove" (01777, owned by root) is allowed, but the same folder owned by another
// user is not. A link counts as runnable only if its target passes too; dangling links and link
// loops never do.
TEST_P(RunRuleTest, AProgramRunsOnlyWhereNobodyElseCouldHavePutOrChangedIt) {
    const RunCase& c = GetParam();
    if (c.needsRoot && ::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    // Every case starts from a temporary folder that only its owner can write.
    ASSERT_EQ(::chmod(QFile::encodeName(top.path()).constData(), 0755), 0);
    for (const Entry& e : c.tree) {
        const QString path = top.path() + u'/' + QString::fromUtf8(e.path);
        // cleanPath drops a folder's trailing '/', so mkpath, chmod and symlink all get the bare
        // name.
        const QByteArray native = QFile::encodeName(QDir::cleanPath(path));
        if (e.linkTo) {
            // The target stays as written, so "../real/prog" is read relative to the link's own
            // folder.
            ASSERT_EQ(::symlink(e.linkTo, native.constData()), 0) << e.path;
        } else if (path.endsWith(u'/')) {
            ASSERT_TRUE(QDir().mkpath(path)) << e.path;
            ASSERT_EQ(::chmod(native.constData(), e.mode), 0);
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << e.path;
            file.write("#!/bin/sh\n");
            file.close();
            ASSERT_EQ(::chmod(native.constData(), e.mode), 0);
        }
        if (::geteuid() == 0) {
            // lchown changes the link itself and not the file it points to.
            ASSERT_EQ(::lchown(native.constData(), e.owner, e.owner), 0);
        }
    }
    const QString why = platform::whyNotRunnable(top.path() + u'/' + QString::fromUtf8(c.program));
    // On failure, the reason is printed.
    EXPECT_EQ(why.isEmpty(), c.runnable) << why.toStdString();
}

// clang-format off
const RunCase kRunCases[] = {
    {"OwnProgramInOwnFolders", {{"bin/", 0755}, {"bin/prog", 0755}}, "bin/prog", true},
    {"GroupCanWriteTheProgram", {{"bin/", 0755}, {"bin/prog", 0775}}, "bin/prog", false},
    {"OthersCanWriteItsFolder", {{"bin/", 0777}, {"bin/prog", 0755}}, "bin/prog", false},
    {"RootsStickyFolderAbove", {{"tmp/", 01777}, {"tmp/prog", 0755}}, "tmp/prog", true},
    {"AnotherUsersStickyFolderAbove", {{"tmp/", 01777, kAnotherUser}, {"tmp/prog", 0755}}, "tmp/prog", false, true},
    {"AnotherUsersProgram", {{"bin/", 0755}, {"bin/prog", 0755, kAnotherUser}}, "bin/prog", false, true},
    {"AnotherUsersFolderAbove", {{"bin/", 0755, kAnotherUser}, {"bin/prog", 0755}}, "bin/prog", false, true},
    {"LinkToAnOwnProgram", {{"bin/", 0755}, {"real/", 0755}, {"real/prog", 0755}, {"bin/prog", 0, 0, "../real/prog"}},
     "bin/prog", true},
    {"LinkIntoAFolderOthersCanWrite", {{"bin/", 0755}, {"open/", 0777}, {"open/prog", 0755}, {"bin/prog", 0, 0, "../open/prog"}},
     "bin/prog", false},
    {"AnotherUsersLinkInAStickyFolder", {{"tmp/", 01777}, {"bin/", 0755}, {"bin/prog", 0755},
     {"tmp/prog", 0, kAnotherUser, "../bin/prog"}}, "tmp/prog", false, true},
    {"LinkedFolderOnTheWay", {{"real/", 0755}, {"real/prog", 0755}, {"bin", 0, 0, "real"}}, "bin/prog", true},
    {"AFolderIsNoProgram", {{"bin/", 0755}}, "bin", false},
    {"DanglingLink", {{"bin/", 0755}, {"bin/prog", 0, 0, "nowhere"}}, "bin/prog", false},
    {"LinkLoop", {{"bin/", 0755}, {"bin/a", 0, 0, "b"}, {"bin/b", 0, 0, "a"}}, "bin/a", false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Trees, RunRuleTest, ::testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OwnFilesTest, APipeOrALinkAtAFilesNameIsNotOpenedAndNewFilesAreTheUsersAlone) {
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    const QString pipe = top.filePath(u"report"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QFile file;
    QString why;
    // The call returns false at once; it does not block waiting for a writer.
    EXPECT_FALSE(platform::openOwnFile(file, pipe, &why)) << "returns at once: nobody writes the pipe";
    EXPECT_FALSE(platform::openOwnFileToAppend(file, pipe, &why));

    const QString target = top.filePath(u"target"_s);
    QFile original(target);
    ASSERT_TRUE(original.open(QIODevice::WriteOnly));
    original.write("before\n");
    original.close();
    const QString link = top.filePath(u"link"_s);
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_FALSE(platform::openOwnFile(file, link, &why));
    EXPECT_FALSE(platform::openOwnFileToAppend(file, link, &why));

    // The replacement is given the link's name, and its commit must put a regular file there.
    platform::FileReplacement replacement(link);
    ASSERT_TRUE(replacement.open());
    ASSERT_TRUE(replacement.write(QByteArrayLiteral("after\n")));
    ASSERT_TRUE(replacement.commit());
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    ASSERT_TRUE(platform::openOwnFile(file, link, &why)) << why.toStdString();
    EXPECT_EQ(file.readAll(), "after\n");
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The old target still holds "before", so the write did not go through the link.
    EXPECT_EQ(original.readAll(), "before\n");

    const QString made = top.filePath(u"made"_s);
    ASSERT_TRUE(platform::openOwnFileToAppend(file, made, &why));
    // The created file may be read or written by nobody but its owner.
    EXPECT_EQ(QFileInfo(made).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    // A replacement that is never committed leaves nothing behind.
    {
        platform::FileReplacement abandoned(made);
        ASSERT_TRUE(abandoned.open());
        abandoned.write(QByteArrayLiteral("half"));
    }
    // The four entries are report (which needs QDir::System, being a pipe), target, link and made.
    // Neither replacement leaves a temporary file behind.
    EXPECT_EQ(QDir(top.path()).entryList(QDir::Files | QDir::System).size(), 4);
}

}  // namespace
