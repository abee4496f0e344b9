// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The output's source: silence, the signal byte for byte, silence, in whole frames,
// however the output slices its reads.

#include "pcm_source.h"

#include <gtest/gtest.h>

namespace kerf::player {
namespace {

// Builds frames × 4 bytes that run 1 to 250 and then repeat, so no byte is zero and any byte that
// is dropped, doubled or shifted shows in the comparison; 37 frames give 148 bytes.
QByteArray numbered_frames(int frames) {
    QByteArray b;
    for (int i = 0; i < frames * 4; ++i) b.append(char(1 + i % 250));
    return b;
}

// The parameter is the byte count asked of each read; counts such as 7 and 4096 are not
// frame-aligned to the signal, so the source must round each read down to whole frames.
class PcmSourceReads : public ::testing::TestWithParam<qint64> {};

TEST_P(PcmSourceReads, SilenceSignalSilenceInWholeFrames) {
    const QByteArray signal = numbered_frames(37);
    PcmSource source(signal, 5, 3);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    // 5 lead frames, 37 signal frames and 3 tail frames at 4 bytes each make 180 bytes.
    EXPECT_EQ(source.size(), (5 + 37 + 3) * 4);

    QByteArray out;
    while (!source.delivered_all()) {
        const QByteArray chunk = source.read(GetParam());
        // An empty chunk before delivered_all() would make the loop spin forever, so it fails at
        // once.
        ASSERT_FALSE(chunk.isEmpty()) << "no progress at " << out.size();
        ASSERT_EQ(chunk.size() % 4, 0) << "a frame was split";
        out += chunk;
    }
    EXPECT_TRUE(source.read(GetParam()).isEmpty());
    EXPECT_TRUE(source.atEnd());
    EXPECT_EQ(out, QByteArray(5 * 4, '\0') + signal + QByteArray(3 * 4, '\0'));
}

INSTANTIATE_TEST_SUITE_P(ReadSizes, PcmSourceReads, ::testing::Values(4, 7, 8, 20, 64, 4096));

TEST(PcmSource, LeadCanChangeOnlyBeforeTheFirstRead) {
    PcmSource source(numbered_frames(2), 1, 0);
    source.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    source.set_lead_frames(4);
    EXPECT_EQ(source.lead_frames(), 4);
    EXPECT_EQ(source.read(4), QByteArray(4, '\0'));
    // After the 4-byte read the lead is fixed, so this is ignored and the total stays 4 + 2 + 0 =
    // 6.
    source.set_lead_frames(100);
    EXPECT_EQ(source.lead_frames(), 4);
    EXPECT_EQ(source.total_frames(), 6);
}

TEST(PcmSource, AnEmptySignalIsJustSilence) {
    PcmSource source(QByteArray(), 2, 2);
    source.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    // 2 lead and 2 tail frames at 4 bytes each make 16 zero bytes.
    EXPECT_EQ(source.readAll(), QByteArray(16, '\0'));
    EXPECT_TRUE(source.delivered_all());
}

}  // namespace
}  // namespace kerf::player
