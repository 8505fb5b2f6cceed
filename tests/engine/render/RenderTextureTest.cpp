/*
 * Checks that a render texture records clears and draws as commands for a renderer to take later.
 * Each command keeps its own copy of the material and mesh, so callers may reuse and change theirs
 * between draws, and the queue has a fixed limit for when nothing takes from it.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderTexture.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

TEST(RenderTexture, QueuesAClearAndDrawsWithTheValuesOfEachCall) {
    test::LogCapture log;
    RenderTexture mask(1024, 1024, 0);
    mask.SetName("Mask");
    EXPECT_FALSE(mask.IsCreated());
    // The first queued command is what marks the texture as created.
    mask.Clear(Color::white());
    EXPECT_TRUE(mask.IsCreated());
    Material brush("Brush");
    brush.SetName("Brush");
    Mesh circle(PrimitiveMeshData(PrimitiveType::Quad));
    // Passes 0 to 3 are valid. Pass 4 is refused below with an error, and queues nothing.
    brush.SetPassCount(4);
    brush.SetVector("_ScaleOffset", {1, 0, 10, 10});
    EXPECT_TRUE(mask.DrawMesh(circle.data(), brush, 0, Matrix4x4::Identity()));
    // Changes the material after a draw is queued; the first command must keep the old vector.
    brush.SetVector("_ScaleOffset", {5, 5, 10, 10});
    EXPECT_TRUE(mask.DrawMesh(circle.data(), brush, 2, Matrix4x4::Identity()));
    EXPECT_FALSE(mask.DrawMesh(circle.data(), brush, 4, Matrix4x4::Identity()));
    EXPECT_EQ(log.errors().size(), 1u);

    const auto& queued = mask.pendingCommands();
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued[0].kind, RenderTextureCommand::Kind::Clear);
    EXPECT_EQ(queued[0].clearColor, Color::white());
    EXPECT_EQ(queued[1].pass, 0);
    EXPECT_EQ(queued[1].material.FindVector("_ScaleOffset")->value, (Vector4{1, 0, 10, 10}));
    EXPECT_EQ(queued[2].material.FindVector("_ScaleOffset")->value, (Vector4{5, 5, 10, 10}));
    EXPECT_EQ(queued[2].mesh.vertices.size(), 4u);
    // Counts accepted draws only, not the clear or the refused pass.
    EXPECT_EQ(mask.drawCount(), 2);

    // Taking hands the commands over and leaves the queue empty.
    EXPECT_EQ(mask.TakeCommands().size(), 3u);
    EXPECT_TRUE(mask.pendingCommands().empty());
    mask.Release();
    EXPECT_FALSE(mask.IsCreated());
}

TEST(RenderTexture, PendingDrawsStayBoundedWithNoRenderer) {
    test::LogCapture log;
    RenderTexture mask(64, 64);
    Material m;
    mask.Clear(Color::white());
    // With the clear this is 11 more commands than fit.
    for (size_t i = 0; i < RenderTexture::MaxPendingCommands + 10; ++i) {
        mask.DrawMesh(PrimitiveMeshData(PrimitiveType::Quad), m, 0, Matrix4x4::Identity());
    }
    EXPECT_EQ(mask.pendingCommands().size(), RenderTexture::MaxPendingCommands);
    // The clear survives although it is the oldest, since later draws build on it.
    EXPECT_EQ(mask.pendingCommands().front().kind, RenderTextureCommand::Kind::Clear);
    // Logged once, not for each dropped draw.
    EXPECT_EQ(log.Count("oldest draws are dropped", LogLevel::Warning), 1);
}

}  // namespace
}  // namespace engine
