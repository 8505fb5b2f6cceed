/*
 * Feeds frames of chosen lengths to a component that lowers the render scale when the frame rate
 * is too low. Only the last frame of each interval counts as a sample, and the first slow one
 * settles the scale for good. The tests read the result from the pipeline settings and from the
 * component's own fields.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "framework/startup/QV_DynamicRenderScale.h"

namespace Quorvel::Utility {
namespace {

struct Tuning {
    engine::World world;
    engine::SharedVariable<float> minimum, minRate;
    engine::QualitySettings pipeline;
    QV_DynamicRenderScale& scaler = world.CreateGameObject("Scale").AddComponent<QV_DynamicRenderScale>();

    Tuning(float minimumScale, float minFrameRate) {
        minimum.initialValue = minimumScale;
        // The variables are plain members here, so OnEnable is called by hand, after initialValue
        // is set.
        minimum.OnEnable();
        minRate.initialValue = minFrameRate;
        minRate.OnEnable();
        // A start value that no case expects, so a test can tell whether the component wrote to
        // the pipeline at all.
        pipeline.renderScale = 0.3f;
        scaler.minimumRenderScale = &minimum;
        scaler.minFrameRate = &minRate;
        scaler.renderPipeline = &pipeline;
    }
    /// One sample: updateInterval frames, the last of which lasts 1 / fps.
    void Sample(float fps, float othersFps = 60.0f) {
        for (int i = 1; i < scaler.updateInterval; ++i) world.Step(1.0 / othersFps);
        world.Step(1.0 / fps);
    }
};

TEST(QV_DynamicRenderScale, TheFirstSlowSampleLowersTheScaleOnceInProportion) {
    struct Case {
        const char* name;
        float minimumScale, minFrameRate;
        std::vector<float> samples;
        float scale;
        bool lowered;
    };
    // The drop is the shortfall as a share of the minimum rate: 30 against 40 gives 1 - 10/40 =
    // 0.75. At 4 against 30 the sum is about 0.13, which the minimum scale lifts to 0.5. The row
    // at exactly the minimum uses 32 because 1/32 s is exact in binary, so rounding cannot push
    // the sample below the limit.
    const Case cases[] = {
        {"20 fps against 30: 1 - 10/30", 0.1f, 30, {20}, 1.0f - 10.0f / 30.0f, true},
        {"a later slower sample changes nothing", 0.1f, 30, {20, 10}, 1.0f - 10.0f / 30.0f, true},
        {"exactly at the minimum rate changes nothing", 0.1f, 32, {32}, 1.0f, false},
        {"above the minimum rate changes nothing", 0.1f, 30, {60, 45}, 1.0f, false},
        {"the minimum scale bounds the drop", 0.8f, 30, {20}, 0.8f, true},
        {"a very slow sample stops at the minimum scale", 0.5f, 30, {4}, 0.5f, true},
        {"a minimum above 1 is the scale from the start and stays", 1.5f, 30, {20}, 1.5f, false},
        {"fast samples, then a slow one", 0.1f, 40, {60, 60, 30}, 0.75f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tuning t(c.minimumScale, c.minFrameRate);
        for (float fps : c.samples) t.Sample(fps);
        EXPECT_NEAR(t.pipeline.renderScale, c.scale, 1e-4f);
        EXPECT_NEAR(t.scaler.currentRenderScale, c.scale, 1e-4f);
        // checkFPS turns true with the one reduction and stays false when no sample caused any.
        EXPECT_EQ(t.scaler.checkFPS, c.lowered);
        EXPECT_EQ(engine::RenderSystem::Of(t.world).quality().targetFrameRate, 60);
    }
}

TEST(QV_DynamicRenderScale, OnlyEveryIntervalthFrameIsSampled) {
    Tuning t(0.1f, 30);
    // The frames in between run at 10 fps, well under the minimum of 30, and would lower the scale
    // if they were sampled.
    t.Sample(60.0f, /*othersFps=*/10.0f);
    EXPECT_EQ(t.pipeline.renderScale, 1.0f) << "slow frames between samples are not looked at";
    EXPECT_FALSE(t.scaler.checkFPS);
}

TEST(QV_DynamicRenderScale, WithoutAPipelineItOnlySetsTheFrameRate) {
    Tuning t(0.1f, 30);
    t.scaler.renderPipeline.Reset();
    t.Sample(10);
    EXPECT_EQ(engine::RenderSystem::Of(t.world).quality().targetFrameRate, 60);
    // Still the value set by Tuning: without the reference even the starting scale of 1 is not
    // written.
    EXPECT_EQ(t.pipeline.renderScale, 0.3f);
    EXPECT_FALSE(t.scaler.checkFPS);
}

}  // namespace
}  // namespace Quorvel::Utility
