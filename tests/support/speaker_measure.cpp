// speaker_measure.cpp — a plain radix-2 FFT and the measures built on it.
#include "support/speaker_measure.h"

#include <cmath>
#include <complex>
#include <vector>

namespace pc {
namespace {

// Measures a block of samples by windowing it and taking its spectrum, or by counting sign
// changes. Both spectral measures cut the block to a power of two for the in-place fft.
// measurePitch then finds the strongest bin and narrows it down with magnitudeAt, which works
// between bins, while offHarmonicDb sums energy by distance from the harmonics.
constexpr double Pi = 3.14159265358979323846;

// 1000 samples give 512; the rest of the block is ignored.
int powerOfTwoAtMost(int n) {
    int p = 1;
    while (p * 2 <= n && p < (1 << 20))
        p *= 2;
    return p;
}

void fft(std::vector<std::complex<double>>& a) {
    size_t n = a.size();
    // Puts the elements in bit-reversed order, which the butterflies below need. j counts with its
    // bits mirrored: for n = 8, i = 1 pairs with j = 4. Swapping only when i < j keeps a pair from
    // being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> step = std::polar(1.0, -2.0 * Pi / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < len / 2; ++k) {
                std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

std::vector<double> hann(int n) {
    std::vector<double> w(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        w[size_t(i)] = 0.5 - 0.5 * std::cos(2.0 * Pi * i / n);
    return w;
}

// The windowed spectrum's magnitude at any frequency (in cycles per sample).
double magnitudeAt(const float* s, const std::vector<double>& w, double freq) {
    std::complex<double> rot = std::polar(1.0, -2.0 * Pi * freq), z = 1.0, sum = 0.0;
    for (size_t i = 0; i < w.size(); ++i) {
        sum += double(s[i]) * w[i] * z;
        z *= rot;
        if ((i & 1023) == 1023)
            z /= std::abs(z); // keeps the rotation on the unit circle
    }
    return std::abs(sum);
}

} // namespace

double measurePitch(const float* samples, int count, int sampleRate, double minHz, double maxHz) {
    int n = powerOfTwoAtMost(count);
    std::vector<double> w = hann(n);
    std::vector<std::complex<double>> a(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        a[size_t(i)] = double(samples[i]) * w[size_t(i)];
    fft(a);
    // Bin k stands for k * sampleRate / n Hz: at 44100 Hz and n = 65536, 440 Hz falls in bin 653.
    // The limits below leave out DC and the top bin.
    int lo = int(minHz * n / sampleRate), hi = int(maxHz * n / sampleRate);
    if (lo < 1)
        lo = 1;
    if (hi > n / 2 - 1)
        hi = n / 2 - 1;
    int best = lo;
    for (int k = lo; k <= hi; ++k) {
        if (std::abs(a[size_t(k)]) > std::abs(a[size_t(best)]))
            best = k;
    }
    // Golden-section search for the top of the main lobe, one bin either side of the peak bin.
    double left = (best - 1.0) / n, right = (best + 1.0) / n;
    const double g = (std::sqrt(5.0) - 1.0) / 2.0;
    double x1 = right - g * (right - left), x2 = left + g * (right - left);
    double m1 = magnitudeAt(samples, w, x1), m2 = magnitudeAt(samples, w, x2);
    for (int it = 0; it < 50 && right - left > 1e-9 / n; ++it) {
        // The maximum lies on the side of the larger value. The golden ratio makes one old inner
        // point fit the shrunken interval, so each round needs a single new magnitudeAt.
        if (m1 < m2) {
            left = x1;
            x1 = x2;
            m1 = m2;
            x2 = left + g * (right - left);
            m2 = magnitudeAt(samples, w, x2);
        } else {
            right = x2;
            x2 = x1;
            m2 = m1;
            x1 = right - g * (right - left);
            m1 = magnitudeAt(samples, w, x1);
        }
    }
    return (left + right) / 2.0 * sampleRate;
}

double offHarmonicDb(const float* samples, int count, int sampleRate, double f0) {
    int n = powerOfTwoAtMost(count);
    std::vector<std::complex<double>> a(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        double x = 2.0 * Pi * i / n;
        // This window's side lobes are far lower than Hann's, so little of a strong harmonic leaks
        // into bins counted as off.
        double w =
            0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
        a[size_t(i)] = double(samples[i]) * w;
    }
    fft(a);
    const double binHz = double(sampleRate) / n;
    const double lobe = 8.0; // bins either side of a harmonic that belong to it
    double total = 0.0, off = 0.0;
    for (int k = 0; k <= n / 2; ++k) {
        double e = std::norm(a[size_t(k)]);
        total += e;
        double hz = k * binHz;
        // Rounds to the nearest harmonic, with 0 standing for DC. For f0 = 440, 1000 Hz belongs to
        // harmonic 2 and lies 120 Hz from it.
        double h = std::round(hz / f0);
        if (std::fabs(hz - h * f0) > lobe * binHz)
            off += e;
    }
    // One hundredth of the energy off the harmonics gives -20 dB.
    return 10.0 * std::log10(off / total);
}

int risingZeroCrossings(const float* samples, int count) {
    int n = 0;
    for (int i = 1; i < count; ++i) {
        // Zero counts as positive, so -1, 0, 1 is one crossing and a start at exactly zero is
        // none.
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
            ++n;
    }
    return n;
}

} // namespace pc
