#pragma once

#include "model/ZJQClass.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>

/** The object model as the engine's start-up leaves it with no bank files:
    built with an empty temporary bank folder, the program, setup and
    effect-chain banks loaded (the factory banks), and optionally setup 1 in
    the multi edit buffer and program 1 on every channel. */
class FactoryModel
{
public:
    explicit FactoryModel (bool loadStartUpObjects = true);
    ~FactoryModel();

    ZJQClass& model() noexcept { return *root; }
    const juce::File& bankFolder() const noexcept { return folder.getFolder(); }

    /** True when the build embeds factory banks (the generator has run). */
    static bool factoryBanksBuiltIn();

private:
    TemporaryFolder folder;
    std::unique_ptr<ZJQClass> root;

    JUCE_DECLARE_NON_COPYABLE (FactoryModel)
};

/** A test suite whose tests share one factory model, loaded once for the
    suite (without setup 1 and the start-up programs); its tests are skipped
    when the build embeds no factory banks. */
class FactoryModelSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (FactoryModel::factoryBanksBuiltIn())
            factory = std::make_unique<FactoryModel> (false);
    }

    static void TearDownTestSuite() { factory.reset(); }

    void SetUp() override
    {
        if (factory == nullptr)
            GTEST_SKIP() << "no factory banks built in";
    }

    static ZJQClass& model() { return factory->model(); }

    static inline std::unique_ptr<FactoryModel> factory;
};
