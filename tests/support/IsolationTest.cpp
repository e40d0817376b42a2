#include "model/UserDataFolder.h"

#include <gtest/gtest.h>

// Linked into every test executable: the process must never see the user's
// own configuration folder.
TEST (TestIsolation, ApplicationDataFolderIsATemporaryOne)
{
    const auto appData = UserDataFolder::applicationData();
    EXPECT_TRUE (appData.getFileName().startsWith ("tamro-config.")) << appData.getFullPathName();
    EXPECT_TRUE (appData.isDirectory());
    EXPECT_EQ (UserDataFolder::tamro(), appData.getChildFile ("Vantic Tamro"));
}
