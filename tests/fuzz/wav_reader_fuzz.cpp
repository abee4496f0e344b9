// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Any bytes as a WAV file: read_wav either refuses them with a message or gives samples
// that the pulse counter and the antiphase test can take.

#include <cstdint>
#include <stdexcept>

#include "fuzz_file.h"
#include "synthesis/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const kerf::fuzz::FuzzFile file("input.wav");
    file.write(data, size);
    try {
        const kerf::WavData wav = kerf::read_wav(file.path());
        if (wav.channels != 1 && wav.channels != 2) kerf::fuzz::property_failed("channels");
        if (wav.samples.size() % std::size_t(wav.channels) != 0) {
            kerf::fuzz::property_failed("a partial frame");
        }
        if (wav.samples.size() * 2 > size) kerf::fuzz::property_failed("more samples than bytes");
        const std::int64_t pulses = kerf::count_pulses(wav);
        if (pulses < 0 || pulses > wav.frames()) kerf::fuzz::property_failed("pulse count");
        (void)kerf::is_antiphase(wav);
    } catch (const std::runtime_error&) {
        // refused with a message: fine
    }
    return 0;
}
