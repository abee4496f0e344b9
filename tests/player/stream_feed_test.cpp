// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The output stream's contents: silence, then a move's signal byte for byte after its silent
// lead, then silence, in whole frames however the sound server slices its requests;
// and where in the stream the signal began.

#include "stream_feed.h"

#include <gtest/gtest.h>

#include <QtEndian>

namespace kerf::player {
namespace {

QByteArray numbered_frames(int frames) {
    QByteArray b;
    for (int i = 0; i < frames * 4; ++i) b.append(char(1 + i % 250));
    return b;
}

QByteArray take(StreamFeed& feed, qint64 total, qint64 slice) {
    QByteArray out;
    while (out.size() < total) {
        QByteArray part(slice, '\x55');
        part.truncate(feed.fill(part.data(), slice));
        if (part.isEmpty()) break;
        out += part;
    }
    return out;
}

class StreamFeedSlices : public ::testing::TestWithParam<qint64> {};

TEST_P(StreamFeedSlices, SilenceSignalSilenceInWholeFrames) {
    const QByteArray signal = numbered_frames(37);
    StreamFeed feed;
    const QByteArray before = take(feed, 5 * 4, GetParam());
    EXPECT_EQ(before, QByteArray(before.size(), '\0'));
    EXPECT_EQ(feed.signal_start(), -1);

    // The signal follows a silent lead of 3 frames.
    feed.start(signal, 1.0, 3);
    const qint64 start = feed.frames_handed();
    const QByteArray rest = take(feed, 12 + signal.size() + 40, GetParam());
    EXPECT_EQ(feed.signal_start(), start + 3);
    ASSERT_GE(rest.size(), 12 + signal.size());
    EXPECT_EQ(rest.left(12), QByteArray(12, '\0'));
    EXPECT_EQ(rest.mid(12, signal.size()), signal);
    EXPECT_EQ(rest.mid(12 + signal.size()), QByteArray(rest.size() - 12 - signal.size(), '\0'));
    EXPECT_TRUE(feed.handed_all());
    EXPECT_EQ(feed.frames_handed() * 4, before.size() + rest.size());
}

// Slices of odd sizes are cut to whole frames, so left and right never trade places.
INSTANTIATE_TEST_SUITE_P(RequestSizes, StreamFeedSlices, ::testing::Values(4, 7, 8, 20, 64, 4096));

TEST(StreamFeed, CancelGivesSilenceAtOnceAndResetNumbersAnew) {
    StreamFeed feed;
    feed.start(numbered_frames(100), 1.0);
    take(feed, 40, 40);
    feed.cancel();
    EXPECT_FALSE(feed.active());
    EXPECT_EQ(take(feed, 40, 40), QByteArray(40, '\0'));
    EXPECT_EQ(feed.frames_handed(), 20);
    feed.reset();
    EXPECT_EQ(feed.frames_handed(), 0);
    EXPECT_EQ(feed.signal_start(), -1);
}

TEST(StreamFeed, VolumeScalesEverySampleAndFullVolumeLeavesThemAlone) {
    QByteArray signal(8, '\0');
    qToLittleEndian<qint16>(30000, signal.data());
    qToLittleEndian<qint16>(-30000, signal.data() + 2);
    qToLittleEndian<qint16>(-32768, signal.data() + 4);
    qToLittleEndian<qint16>(3, signal.data() + 6);
    StreamFeed feed;
    feed.start(signal, 0.5);
    const QByteArray half = take(feed, 8, 8);
    EXPECT_EQ(qFromLittleEndian<qint16>(half.constData()), 15000);
    EXPECT_EQ(qFromLittleEndian<qint16>(half.constData() + 2), -15000);
    EXPECT_EQ(qFromLittleEndian<qint16>(half.constData() + 4), -16384);
    EXPECT_EQ(qFromLittleEndian<qint16>(half.constData() + 6), 2);  // 1.5 to even
    feed.start(signal, 1.0);
    EXPECT_EQ(take(feed, 8, 8), signal);
}

}  // namespace
}  // namespace kerf::player
