#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "SingleInstance.h"

namespace {
// Counts the set-ups that got past the claim, so a duplicate that went on is seen.
struct Service : SingleInstance<Service> {
    static inline int setUps = 0;
    void OnCreate() override {
        if (!ClaimInstance()) return;
        ++setUps;
    }
};

class SingleInstanceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Service::setUps = 0;
        StartScenes({"first", "second"});
    }

    // As the start scene does it: the component on a child of a root of the active scene.
    static Service& CreateService() {
        SceneObject& root = SceneManager::active().CreateObject("services");
        return SceneManager::active().CreateObject("service", &root).AddComponent<Service>();
    }
};

TEST_F(SingleInstanceTest, TheFirstIsKeptAcrossScenesAndLaterOnesDestroyThemselves) {
    Service& kept = CreateService();
    EXPECT_EQ(Service::instance, &kept);

    Service& duplicate = CreateService();
    EXPECT_TRUE(duplicate.destroyed());
    EXPECT_EQ(Service::instance, &kept);

    SceneManager::LoadScene("second");
    RunFrames(3);
    ASSERT_EQ(SceneHost::activeSceneIndex(), 1);
    EXPECT_FALSE(kept.destroyed());
    EXPECT_NE(kept.gameObject().scene(), &SceneManager::active()) << "kept out of the scene that was left";

    EXPECT_TRUE(CreateService().destroyed());
    EXPECT_EQ(Service::instance, &kept);
    EXPECT_EQ(Service::setUps, 1);
}

TEST_F(SingleInstanceTest, OnceTheKeptOneIsDestroyedTheNextTakesItsPlace) {
    Service& first = CreateService();
    SceneObject& firstRoot = *first.gameObject().parent();
    Destroy(firstRoot);
    // Still in memory until the frame ends, but destroyed: it no longer holds the place.
    Service& second = CreateService();
    EXPECT_FALSE(second.destroyed());
    EXPECT_EQ(Service::instance, &second);

    RunFrames(2);
    EXPECT_EQ(Service::instance, &second) << "freeing the first does not clear the place the second holds";
    EXPECT_EQ(Service::setUps, 2);

    Destroy(*second.gameObject().parent());
    RunFrames(2);
    EXPECT_EQ(Service::instance, nullptr);
}
}  // namespace
