// speaker_kernel.cpp — works out the band-limited step's table (see speaker_kernel.h).
#include "platform/pc/speaker_kernel.h"

#include <cmath>
#include <vector>

namespace pc {
namespace {

constexpr int Taps = 2 * KernelHalf;
constexpr int Phases = KernelPhases;
constexpr double Cutoff = 0.4604; // of the sample rate: halfway across the transition band
constexpr double KaiserBeta = 7.86;

double besselI0(double x) {
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 40; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

// The windowed sinc, the impulse of a step's rise.
double impulse(double t) {
    const double pi = 3.14159265358979323846;
    double x = t / KernelHalf;
    if (x <= -1.0 || x >= 1.0)
        return 0.0;
    double window = besselI0(KaiserBeta * std::sqrt(1.0 - x * x)) / besselI0(KaiserBeta);
    double arg = 2.0 * Cutoff * t;
    double sinc = arg == 0.0 ? 1.0 : std::sin(pi * arg) / (pi * arg);
    return 2.0 * Cutoff * sinc * window;
}

} // namespace

// Each tap holds the rise of the band-limited step over one sample, so that the integrator's
// running sum gives the step itself at every sample (the sampled impulse alone would come out
// too loud towards the top of the band).
void fillKernel(float (*base)[2 * KernelHalf]) {
    constexpr int Fine = 16; // integration points per phase
    constexpr int Steps = 2 * KernelHalf * Phases * Fine;
    const double dt = 1.0 / (Phases * Fine);
    std::vector<double> rise(size_t(Steps) + 1); // the step at t = -KernelHalf + i * dt
    rise[0] = 0.0;
    for (int i = 1; i <= Steps; ++i) {
        double t0 = -KernelHalf + (i - 1) * dt, t1 = t0 + dt;
        rise[size_t(i)] = rise[size_t(i - 1)] + (impulse(t0) + impulse(t1)) * dt / 2.0;
    }
    double total = rise[size_t(Steps)];
    auto stepAt = [&](int phaseUnits) { // t = phaseUnits / Phases, clamped to the kernel
        long i = long(phaseUnits + KernelHalf * Phases) * Fine;
        if (i <= 0)
            return 0.0;
        if (i >= Steps)
            return 1.0;
        return rise[size_t(i)] / total;
    };
    for (int p = 0; p <= Phases; ++p) {
        for (int j = 0; j < Taps; ++j) {
            int t = (j - KernelHalf + 1) * Phases - p; // from the step to this sample
            base[p][j] = float(stepAt(t) - stepAt(t - Phases));
        }
    }
}

} // namespace pc
