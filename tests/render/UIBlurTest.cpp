/*
 * Checks the blur in two parts: how UIBlur drives its shader, and what BlurShader does to pixels.
 * For the first part a recording shader sits behind blurMaterial, so OnRenderImage can be called
 * directly on a frame and the sequence of blits read back, while the result is picked up from
 * uiMaterial. The second part blits tiny textures through the real shader, without a scene, and
 * counts or compares the pixels that come out.
 */
#include <gtest/gtest.h>

#include "platform/loop/MainLoop.h"
#include "platform/render/BlurShader.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "screens/UIBlur.h"
#include "support/ProcessState.h"

namespace render_test {
namespace {

// Records every blit: its pass, the sizes, the radius and the keyword at that moment.
class RecordingShader : public IShader {
 public:
  struct Blit_ {
    int pass;
    int width;
    int height;
    float radius;
    bool gamma;
    const RenderTexture* destination;
  };
  // Seven passes make 0 to 6 valid, which covers the pairs 1-2, 3-4 and 5-6 used by the three
  // kernels.
  int passCount() const override { return 7; }
  void Blit(const RenderTexture& source, RenderTexture& destination, const Material& material, int pass) const override {
    // Radius and keyword are copied out of the material now, because the same material is changed
    // between iterations and would later show only its last values.
    blits.push_back({pass, source.width(), source.height(), material.GetFloat(UIBlur::kRadius), material.IsKeywordEnabled(UIBlur::kGammaCorrection),
                     &destination});
  }
  // Mutable because Blit is const in the shader interface, yet has to record.
  mutable std::vector<Blit_> blits;
};

class UIBlurTest : public ::testing::Test {
 protected:
  void SetUp() override {
    blur = GameObject::Create("Camera")->AddComponent<UIBlur>();
    blur->blurMaterial = &blurMaterial;
    blur->UIMaterial = &uiMaterial;
  }
  void TearDown() override { ProcessState::Reset(); }

  ProcessState processState;
  // Declared before blurMaterial, which keeps a pointer to it, so the shader is built first and
  // destroyed last.
  RecordingShader shader;
  Material blurMaterial{&shader};
  Material uiMaterial;
  UIBlur* blur = nullptr;
  RenderTexture frame{540, 960};
};

TEST_F(UIBlurTest, EachIterationRunsTheKernelsPassPairWithAGrowingRadiusOnTheShrunkFrame) {
  struct Case {
    BlurKernelSize kernel;
    int firstPass;
  };
  for (Case c : {Case{BlurKernelSize::Small, 1}, Case{BlurKernelSize::Medium, 3}, Case{BlurKernelSize::Big, 5}}) {
    shader.blits.clear();
    blur->kernelSize = c.kernel;
    blur->iterations = 3;
    blur->interpolation = 1.5f;
    blur->downsample = 2;
    blur->OnRenderImage(frame);

    // Three iterations of two passes each make six blits.
    ASSERT_EQ(shader.blits.size(), 6u);
    auto result = uiMaterial.GetTexture(UIBlur::kBlurTexture);
    ASSERT_NE(result, nullptr);
    // Downsample is a shift: 540 >> 2 is 135 and 960 >> 2 is 240.
    EXPECT_EQ(result->width(), 540 >> 2);
    EXPECT_EQ(result->height(), 960 >> 2);
    for (int i = 0; i < 3; ++i) {
      const auto& there = shader.blits[2 * i];
      const auto& back = shader.blits[2 * i + 1];
      EXPECT_EQ(there.pass, c.firstPass);
      EXPECT_EQ(back.pass, c.firstPass + 1);
      // The radius is the interpolation times the iteration number: 1.5, 3.0 and 4.5.
      EXPECT_FLOAT_EQ(there.radius, 1.5f * (i + 1));
      // Even the first pass reads a source 135 wide, so the frame is shrunk before any blurring.
      EXPECT_EQ(there.width, 135);
      EXPECT_EQ(back.destination, result.get());  // the second pass lands in the result
    }
  }
}

TEST_F(UIBlurTest, TheGammaSwitchSetsTheShaderKeywordForEveryPass) {
  // True comes first, so the second round also proves that the keyword is switched off again.
  for (bool gamma : {true, false}) {
    shader.blits.clear();
    blur->gammaCorrection = gamma;
    blur->OnRenderImage(frame);
    ASSERT_FALSE(shader.blits.empty());
    for (const auto& b : shader.blits) EXPECT_EQ(b.gamma, gamma);
  }
}

TEST_F(UIBlurTest, NothingHappensWithoutAUIMaterialAndTheFrameIsLeftUnchanged) {
  frame.Pixel(10, 10)[0] = 200;
  blur->UIMaterial = nullptr;
  blur->OnRenderImage(frame);
  EXPECT_TRUE(shader.blits.empty());
  // A blur that had no UI material to fill does not count as active. It joins the list after a
  // completed run and leaves it when its object is deactivated.
  EXPECT_TRUE(UIBlur::Active().empty());

  blur->UIMaterial = &uiMaterial;
  blur->OnRenderImage(frame);
  EXPECT_EQ(frame.Pixel(10, 10)[0], 200);
  EXPECT_EQ(UIBlur::Active(), std::vector<UIBlur*>{blur});
  blur->gameObject()->SetActive(false);
  EXPECT_TRUE(UIBlur::Active().empty());
}

TEST(BlurShader, ABlurPassSpreadsALineAlongItsAxisOnlyAndWiderKernelsSpreadFarther) {
  // Draws a one-pixel line through the middle, across the axis being measured, blurs it once and
  // counts the lit pixels along that axis. With horizontal set, the line is vertical and the count
  // runs along x.
  auto spread = [](int pass, bool horizontal) {
    RenderTexture source(41, 41), destination(41, 41);
    for (int i = 0; i < 41; ++i) {
      uint8_t* p = horizontal ? source.Pixel(20, i) : source.Pixel(i, 20);
      p[0] = p[1] = p[2] = p[3] = 255;
    }
    Material material(&BlurShader::Instance());
    material.SetFloat(UIBlur::kRadius, 1);
    BlurShader::Instance().Blit(source, destination, material, pass);
    int lit = 0;
    for (int d = 0; d < 41; ++d) lit += (horizontal ? destination.Pixel(d, 10) : destination.Pixel(10, d))[0] > 0;
    return lit;
  };
  EXPECT_EQ(spread(1, true), 5);   // 2 taps each side of the line
  // Four taps on each side plus the line itself give 9; the next kernel has six on each side and
  // gives 13.
  EXPECT_EQ(spread(3, true), 9);
  EXPECT_EQ(spread(5, true), 13);
  EXPECT_EQ(spread(2, false), 5);  // the second pass of a pair runs vertically
  EXPECT_EQ(spread(1, false), 1);  // a horizontal pass does not thicken a horizontal line
}

TEST(BlurShader, GammaCorrectionAveragesInLinearLight) {
  RenderTexture source(2, 1), plain(2, 1), corrected(2, 1);
  source.Pixel(0, 0)[0] = 255;
  Material material(&BlurShader::Instance());
  material.SetFloat(UIBlur::kRadius, 1);
  BlurShader::Instance().Blit(source, plain, material, 1);
  material.EnableKeyword(UIBlur::kGammaCorrection);
  BlurShader::Instance().Blit(source, corrected, material, 1);
  EXPECT_GT(plain.Pixel(1, 0)[0], 0);
  // Averaging in linear light gives a brighter result than averaging stored values. With a gamma
  // of 2.2, for example, equal parts of 255 and 0 give about 186 instead of 128.
  EXPECT_GT(corrected.Pixel(1, 0)[0], plain.Pixel(1, 0)[0]);
}

}  // namespace
}  // namespace render_test
