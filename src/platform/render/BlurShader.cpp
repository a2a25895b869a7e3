/*
 * Blurs one texture into another on the CPU, one axis per pass: passes 1, 3 and 5 run along rows,
 * 2, 4 and 6 along columns, so blurring both ways takes two calls. Blit picks the kernel size from
 * the pass number and writes each pixel as a weighted sum of samples on both sides. Source and
 * destination must be different textures, since neighbours are still read while pixels are
 * written.
 */
#include "platform/render/BlurShader.h"

#include <array>
#include <cmath>
#include <vector>

#include "platform/render/RenderTexture.h"

namespace {

// Tables spare a pow per channel read or written. Byte 128 becomes about 0.22 in linear light.
struct GammaTables {
  std::array<float, 256> toLinear{};
  std::array<uint8_t, 4096> toGamma{};  // indexed by linear × 4095
  GammaTables() {
    for (int i = 0; i < 256; ++i) toLinear[i] = std::pow(i / 255.0f, 2.2f);
    for (int i = 0; i < 4096; ++i) toGamma[i] = static_cast<uint8_t>(std::lround(std::pow(i / 4095.0f, 1 / 2.2f) * 255));
  }
};

const GammaTables& Gamma() {
  static const GammaTables tables;
  return tables;
}

std::vector<float> Weights(int tapsEachSide) {
  std::vector<float> weights(tapsEachSide + 1);
  // For 2 taps sigma is 1.5 and the raw weights are about 1, 0.80 and 0.41. Side weights count
  // twice in the sum, 3.42, because they apply on both sides; dividing gives about 0.29, 0.23 and
  // 0.12, which keeps overall brightness.
  float sigma = tapsEachSide / 2.0f + 0.5f;
  float sum = 0;
  for (int i = 0; i <= tapsEachSide; ++i) {
    weights[i] = std::exp(-(i * i) / (2 * sigma * sigma));
    sum += i == 0 ? weights[i] : 2 * weights[i];
  }
  for (float& w : weights) w /= sum;
  return weights;
}

}  // namespace

const BlurShader& BlurShader::Instance() {
  static const BlurShader shader;
  return shader;
}

int BlurShader::TapsEachSide(int pass) {
  switch (pass) {
    case 1: case 2: return 2;
    case 3: case 4: return 4;
    case 5: case 6: return 6;
    default: return 0;
  }
}

void BlurShader::Blit(const RenderTexture& source, RenderTexture& destination, const Material& material, int pass) const {
  if (source.empty() || destination.empty()) return;
  int taps = TapsEachSide(pass);
  if (taps == 0 || source.width() != destination.width() || source.height() != destination.height()) {
    destination.CopyScaledFrom(source);
    return;
  }
  const bool horizontal = pass % 2 == 1;
  const bool linear = material.IsKeywordEnabled("GAMMA_CORRECTION");
  const float radius = std::fabs(material.GetFloat("_Radius", 1));
  const std::vector<float> weights = Weights(taps);
  const GammaTables& gamma = Gamma();
  const int w = source.width(), h = source.height();
  auto channel = [&](int x, int y, int c) {
    // Positions past an edge repeat the border pixel, so borders do not darken.
    x = x < 0 ? 0 : (x >= w ? w - 1 : x);
    y = y < 0 ? 0 : (y >= h ? h - 1 : y);
    uint8_t v = source.Pixel(x, y)[c];
    return linear && c < 3 ? gamma.toLinear[v] : v / 255.0f;
  };
  // A tap between pixels reads both neighbours (bilinear along the pass's axis).
  auto sample = [&](int x, int y, float offset, int c) {
    // floor also rounds negative offsets down: -1.5 gives o = -2 and t = 0.5, halfway between the
    // pixels at -2 and -1.
    float whole = std::floor(offset);
    float t = offset - whole;
    int o = static_cast<int>(whole);
    float a = horizontal ? channel(x + o, y, c) : channel(x, y + o, c);
    float b = horizontal ? channel(x + o + 1, y, c) : channel(x, y + o + 1, c);
    return a + (b - a) * t;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* out = destination.Pixel(x, y);
      for (int c = 0; c < 4; ++c) {
        float sum = weights[0] * channel(x, y, c);
        for (int i = 1; i <= taps; ++i) sum += weights[i] * (sample(x, y, i * radius, c) + sample(x, y, -i * radius, c));
        sum = sum < 0 ? 0 : (sum > 1 ? 1 : sum);
        // Adding 0.5 rounds to the nearest entry; the clamp above keeps the index within 0 to
        // 4095. Channel 3 skips the gamma step.
        out[c] = linear && c < 3 ? gamma.toGamma[static_cast<int>(sum * 4095 + 0.5f)]
                                 : static_cast<uint8_t>(std::lround(sum * 255));
      }
    }
}
