// The lens blit of one eye, the way the shader draws it and the way the lens warp draws it, measured in
// one run (interleaved, so both see the same machine load): wall and CPU milliseconds an eye (CPU of all
// threads), and their ratio. bench/side_by_side.sh prints it beside the program's frames.
//
//   bench_side_by_side [--side N] [--rounds N] [--threads N]
//   (default: a 960 x 960 eye, 40 rounds, the render workers' own thread count)
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/LensDistortShader.h"
#include "platform/render/LensWarp.h"
#include "platform/render/Material.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/RenderTexture.h"

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Figure {
    std::vector<double> wall, cpu;  // seconds a blit
    double Median(std::vector<double> v) const {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
};

template <class F>
void Measure(Figure& f, F&& blit) {
    const double w0 = WallSeconds(), c0 = CpuSeconds();
    blit();
    f.wall.push_back(WallSeconds() - w0);
    f.cpu.push_back(CpuSeconds() - c0);
}

}  // namespace

int main(int argc, char** argv) {
    int side = 960, rounds = 40, threads = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        const int v = std::atoi(argv[i + 1]);
        if (a == "--side" && v > 0 && v <= 8192) side = v;
        else if (a == "--rounds" && v > 0) rounds = v;
        else if (a == "--threads" && v > 0) threads = v;
        else {
            std::fprintf(stderr, "usage: bench_side_by_side [--side N] [--rounds N] [--threads N]\n");
            return 2;
        }
    }
    eng::Log::SetEcho(false);
    eng::Engine engine;
    if (threads > 0) eng::raster::Workers::Shared().SetThreads(threads);
    eng::LensDistortShader();
    eng::RenderTexture* src = eng::RenderTexture::Create(side, side, "eye");
    std::mt19937 rng(1);
    std::uint8_t* p = src->colorBuffer().data();
    for (std::size_t i = 0; i < src->colorBuffer().byteSize(); ++i) p[i] = static_cast<std::uint8_t>(rng());

    // The eye rig's distortion: distort 1.
    auto mat = eng::Material::Create(eng::kLensDistortShaderName);
    mat->SetFloat("_Distort", 1.f);
    mat->SetFloat("_Adjust", 1.f / 1.5f);
    eng::LensWarpParams params;
    params.distort = 1.f;
    params.adjust = 1.f / 1.5f;

    eng::Image shaderOut(side, side), warpOut(side, side);
    eng::LensWarp warp;
    warp.Warp(src->image(), warpOut, warpOut.bounds(), params);  // the map is built once, outside the rounds
    Figure shader, warped;
    for (int r = 0; r < rounds; ++r) {
        Measure(shader, [&] { eng::Graphics::BlitToImage(src, shaderOut, shaderOut.bounds(), mat.get()); });
        Measure(warped, [&] { warp.Warp(src->image(), warpOut, warpOut.bounds(), params); });
    }
    int worst = 0;
    for (std::size_t i = 0; i < shaderOut.byteSize(); ++i)
        worst = std::max(worst, std::abs(shaderOut.data()[i] - warpOut.data()[i]));

    const double sw = shader.Median(shader.wall) * 1e3, sc = shader.Median(shader.cpu) * 1e3;
    const double ww = warped.Median(warped.wall) * 1e3, wc = warped.Median(warped.cpu) * 1e3;
    std::printf("lens blit of one %d x %d eye (median of %d rounds, %d thread(s))\n", side, side, rounds,
                eng::raster::Workers::Shared().threads());
    std::printf("  shader blit  %8.2f ms wall %8.2f ms CPU\n", sw, sc);
    std::printf("  lens warp    %8.2f ms wall %8.2f ms CPU   (map built %d time(s))\n", ww, wc, warp.builds());
    std::printf("  shader / warp: %.1fx wall, %.1fx CPU; largest channel difference %d\n", sw / ww, sc / wc, worst);
    return worst <= 1 ? 0 : 1;
}
