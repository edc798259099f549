// Synthesises the game's sound effects as WAV files at build time (16-bit PCM, mono,
// 22050 Hz). Every random part uses its own fixed seed, so each build writes the same bytes.
// Usage: tallorn_synth_sounds <folder>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// A linear congruential generator in 32-bit unsigned arithmetic, so the update wraps modulo 2^32.
// A seed always gives the same sequence, and the order of next() calls fixes each sound.
struct Noise {
    explicit Noise(std::uint32_t seed) : state(seed) {}
    // -1 .. 1
    double next()
    {
        state = state * 1664525u + 1013904223u;
        // state >> 8 keeps the top 24 bits. Dividing by 2^23 gives 0 up to just under 2, so the
        // result lies in [-1, 1).
        return double(state >> 8) / double(1u << 23) - 1.0;
    }
    std::uint32_t state;
};

using Samples = std::vector<double>;

Samples silence(double seconds)
{
    return Samples(std::size_t(seconds * kRate), 0.0);
}

// Rises linearly over attack seconds, then decays so that length seconds after the attack the
// level is e^-5, about 0.007.
double envelope(double t, double attack, double length)
{
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) * 5.0 / length);
}

// Pads into with zeros first so the sum never writes past its end. This makes silence() only a
// minimum length: a 0.18 s knock mixed at 0 into 1102 samples grows the buffer to 3969.
void mix(Samples &into, const Samples &what, double at, double gain = 1.0)
{
    const std::size_t start = std::size_t(at * kRate);
    if (into.size() < start + what.size())
        into.resize(start + what.size(), 0.0);
    for (std::size_t i = 0; i < what.size(); ++i)
        into[start + i] += what[i] * gain;
}

// A knock of wood or brick: a short low tone with a noisy attack.
Samples knock(double freq, double length, std::uint32_t seed)
{
    Noise n(seed);
    Samples s(std::size_t(length * kRate));
    double lp = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        lp += (n.next() - lp) * 0.25;
        const double tone = std::sin(2 * kPi * freq * t) + 0.4 * std::sin(2 * kPi * freq * 2.01 * t);
        s[i] = (0.7 * tone + 0.6 * lp * std::exp(-t * 60)) * envelope(t, 0.002, length);
    }
    return s;
}

// A bell-like chime (a few inharmonic partials).
Samples chime(double freq, double length)
{
    Samples s(std::size_t(length * kRate));
    // Each row is {frequency ratio, amplitude}. A partial decays at 2.5 plus its ratio per second,
    // so higher partials die out sooner.
    const double partials[4][2] = {{1.0, 1.0}, {2.76, 0.45}, {5.4, 0.25}, {8.93, 0.12}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        double v = 0;
        for (const auto &p : partials)
            v += p[1] * std::sin(2 * kPi * freq * p[0] * t) * std::exp(-t * (2.5 + p[0]));
        s[i] = v * std::min(1.0, t / 0.003);
    }
    return s;
}

// A bird's chirp: a sine sweeping in pitch, with a little warble.
Samples chirp(double from, double to, double length, double warble)
{
    Samples s(std::size_t(length * kRate));
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        const double x = t / length;
        const double f = from + (to - from) * x + warble * std::sin(2 * kPi * 38 * t);
        // The phase is summed per sample because the frequency moves, so the sweep has no jumps.
        // The 38 Hz term swings the pitch by ±warble Hz.
        phase += 2 * kPi * f / kRate;
        s[i] = std::sin(phase) * std::sin(kPi * x);
    }
    return s;
}

Samples build1()
{
    // One tile laid: two knocks.
    Samples s = silence(0.05);
    mix(s, knock(180, 0.18, 11), 0.0);
    mix(s, knock(240, 0.14, 12), 0.09, 0.8);
    return s;
}

Samples build2()
{
    // A company founded: hammer knocks, then a rising chime.
    Samples s = silence(0.1);
    mix(s, knock(200, 0.16, 21), 0.0);
    mix(s, knock(200, 0.16, 22), 0.14);
    mix(s, knock(260, 0.16, 23), 0.28);
    mix(s, chime(523.25, 0.8), 0.45, 0.5);
    mix(s, chime(659.25, 0.8), 0.55, 0.45);
    mix(s, chime(783.99, 0.9), 0.65, 0.45);
    return s;
}

Samples payout()
{
    // A bonus paid: a cascade of coin clinks.
    Samples s = silence(0.1);
    Noise n(31);
    for (int k = 0; k < 7; ++k) {
        const double f = 1900 + 600 * (0.5 + 0.5 * n.next());
        // Since next() ≥ −1, the offset is 0 to 0.04 s after 0.07 k. The start time is therefore
        // never negative before it becomes a sample index.
        mix(s, chime(f, 0.35), 0.07 * k + 0.02 * n.next() + 0.02, 0.35);
    }
    return s;
}

Samples bird(int kind)
{
    Samples s = silence(0.05);
    // Only kinds 1 and 2 are tested. Any other value gives the third pattern, whose k = 5 chirp
    // sweeps from 3650 to 3100 Hz.
    if (kind == 1) {
        for (int k = 0; k < 3; ++k)
            mix(s, chirp(3200, 4200, 0.07, 120), 0.11 * k);
    } else if (kind == 2) {
        mix(s, chirp(2600, 3900, 0.16, 60), 0.0);
        mix(s, chirp(4100, 2500, 0.2, 200), 0.2);
    } else {
        for (int k = 0; k < 6; ++k)
            mix(s, chirp(4400 - 150 * k, 3600 - 100 * k, 0.045, 300), 0.06 * k, 0.8);
        mix(s, chirp(2800, 3400, 0.25, 90), 0.42);
    }
    return s;
}

Samples boom()
{
    // An explosion: a low thud under filtered noise with a long rumble.
    Noise n(41);
    const double length = 1.6;
    Samples s(std::size_t(length * kRate));
    double lp1 = 0, lp2 = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        lp1 += (n.next() - lp1) * 0.08;
        lp2 += (lp1 - lp2) * 0.08;
        // The phase 2π(55 − 20t)t gives an instantaneous frequency of 55 − 40t Hz, which falls
        // from 55 to 35 Hz by 0.5 s.
        const double thud = std::sin(2 * kPi * (55 - 20 * t) * t) * std::exp(-t * 4);
        const double crack = n.next() * std::exp(-t * 30);
        s[i] = (0.9 * thud + 3.0 * lp2 * std::exp(-t * 2.2) + 0.5 * crack) * std::min(1.0, t / 0.004);
    }
    return s;
}

bool writeWav(const std::string &path, Samples s)
{
    // s is taken by value, so the fade alters only this copy. peak starts above zero so an
    // all-silent buffer is never divided by zero.
    double peak = 1e-9;
    for (double v : s)
        peak = std::max(peak, std::fabs(v));
    // A short fade at the end so nothing clicks.
    const std::size_t fade = std::min<std::size_t>(s.size(), kRate / 100);
    for (std::size_t i = 0; i < fade; ++i)
        s[s.size() - 1 - i] *= double(i) / double(fade);
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    auto u32 = [f](std::uint32_t v) {
        const std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [f](std::uint16_t v) {
        const std::uint8_t b[2] = {std::uint8_t(v), std::uint8_t(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    const std::uint32_t bytes = std::uint32_t(s.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size counts what follows this field: 4 bytes for WAVE, 8 for the fmt header, 16 for
    // its body, 8 for the data header, then the samples.
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    // Each sample is scaled so the peak sits at 85% of full scale, rounded, and its
    // two's-complement bits are written as 16 bits.
    for (double v : s)
        u16(std::uint16_t(std::int16_t(std::lround(v / peak * 0.85 * 32767))));
    return std::fclose(f) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::pair<const char *, std::function<Samples()>> sounds[] = {
        {"Build1w.wav", build1},
        {"Build2w.wav", build2},
        {"Payoutw.wav", payout},
        {"bird1.wav", [] { return bird(1); }},
        {"bird2.wav", [] { return bird(2); }},
        {"bird3.wav", [] { return bird(3); }},
        {"boom.wav", boom},
    };
    // Files are written in table order. The first failure exits with 1 and leaves the earlier
    // files in place.
    for (const auto &[name, make] : sounds) {
        if (!writeWav(folder + "/" + name, make())) {
            std::fprintf(stderr, "cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}
