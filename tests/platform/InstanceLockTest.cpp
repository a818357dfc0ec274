// The lock file of a running program: one holder at a time, alongside Qt's QLockFile; a file
// left behind by a crash holds nothing.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "platform/InstanceLock.h"

namespace bw {
namespace {

using R = InstanceLock::Result;

TEST(InstanceLock, OneHolderAtATimeAndTheFileGoesWithTheLast) {
    QTemporaryDir dir;
    const QString path = dir.filePath("BWF.lock");
    InstanceLock first, second;
    ASSERT_EQ(first.TryLock(path), R::Taken);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(second.TryLock(path), R::HeldElsewhere);
    first.Unlock();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(second.TryLock(path), R::Taken);
    {
        InstanceLock third;
        EXPECT_EQ(third.TryLock(path), R::HeldElsewhere);
    }
    EXPECT_TRUE(QFileInfo::exists(path));  // a lock that was not taken removes nothing
    second.Unlock();

    // A file left behind by a crash holds nothing; a folder that cannot be written is said.
    ASSERT_TRUE(test::WriteFile(path, "999999\nbellweft\nsomewhere\nand more than we write\n"));
    EXPECT_EQ(first.TryLock(path), R::Taken);
    EXPECT_EQ(first.TryLock("/proc/self/BWF.lock"), R::CannotMake);
    EXPECT_FALSE(first.IsLocked());
}

// A link of the lock file's name that points nowhere is not the program's: nothing is made
// where it points, and it stays. A link to a lock file is followed, as before.
TEST(InstanceLock, ALinkPointingNowhereIsNamedAndLeftAlone) {
    QTemporaryDir dir;
    const QString path = dir.filePath("BWF.lock"), nowhere = dir.filePath("gone/BWF.lock"),
                  elsewhere = dir.filePath("elsewhere.lock");
    ASSERT_TRUE(QFile::link(nowhere, path));
    InstanceLock lock;
    EXPECT_EQ(lock.TryLock(path), R::LinkToNowhere);
    EXPECT_FALSE(lock.IsLocked());
    ASSERT_TRUE(QDir().mkpath(dir.filePath("gone")));  // where it points can be made now
    EXPECT_EQ(lock.TryLock(path), R::LinkToNowhere);
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    EXPECT_EQ(QFileInfo(path).symLinkTarget(), nowhere);

    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile(elsewhere).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(elsewhere, path));
    EXPECT_EQ(lock.TryLock(path), R::Taken);
    InstanceLock other;
    EXPECT_EQ(other.TryLock(elsewhere), R::HeldElsewhere);
}

TEST(InstanceLock, KeepsQtsLockFileOutAndIsKeptOutByIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("BWF.lock");
    {
        QLockFile qt(path);
        ASSERT_TRUE(qt.tryLock(0));
        InstanceLock ours;
        EXPECT_EQ(ours.TryLock(path), R::HeldElsewhere);
    }
    InstanceLock ours;
    ASSERT_EQ(ours.TryLock(path), R::Taken);
    QLockFile qt(path);
    qt.setStaleLockTime(0);
    EXPECT_FALSE(qt.tryLock(0));
    EXPECT_EQ(qt.error(), QLockFile::LockFailedError);
    // The file says what QLockFile's does first: the holder's process id.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readLine().trimmed().toLongLong(), QCoreApplication::applicationPid());
}

}  // namespace
}  // namespace bw
