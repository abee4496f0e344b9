// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "joint_layout.h"

#include <algorithm>
#include <cmath>

// The operator's texts below are marked for lupdate; without Qt the mark is the text.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace kerf {
namespace {

// A finger width "divides" the board when it is within this much of the exact share: half
// the last decimal a message shows (a ten-thousandth of a mm, a hundred-thousandth of an
// inch), so that a width the refusal suggests is taken as typed.
constexpr double kDividePerPart = 0.00013;

// Writes n in plain decimal digits, with a minus sign when negative and no grouping, for a
// message's numbered places.
std::string count_text(std::int64_t n) { return std::to_string(n); }

// The parts of the board from the reference edge, fingers and slots by turns.
struct Parts {
    // One width per part, in order from the reference edge; equal_parts fills the vector, graduate
    // may rewrite it, and either way the widths sum to the board's width up to rounding.
    std::vector<double> widths;
    // Set only for the slot-at-both-edges style; a centred board leaves it false, so its
    // part-fingers at the first and last index count as fingers.
    bool first_is_slot = false;
    bool centred = false;  // the first and the last part are part-fingers of their own width
    // When first_is_slot is set the even indices are slots, otherwise the odd ones: with S F S
    // parts 0 and 2 are slots, with F S F only part 1 is.
    bool is_slot(std::size_t i) const { return (i % 2 == 0) == first_is_slot; }
};

// The refusal for a layout that would need more than kMostSlots slots, giving the count it would
// make and the limit.
Text too_many_slots(std::int64_t slots) {
    return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                  "This layout makes %1 slots: a board holds at most %2 slots here. "
                                  "Take wider fingers or fewer of them."),
                {count_text(slots), count_text(kMostSlots)}};
}

// The odd number of equal parts of a board with a finger or a slot at both edges, from a
// finger width; exact is false when the width does not divide the board.
struct Division {
    std::int64_t parts = 0;
    bool exact = false;
};

// The refusal of a finger width that does not divide the board, with the two widths next
// to it that do.
Text does_not_divide(const LayoutRequest& r, double share, const LengthText& length) {
    // Only the finger and slot styles reach this refusal: a centred board's part-fingers take up
    // what is left, so its width never has to divide.
    const bool finger = r.edges == EdgeStyle::finger;
    // Fingers of a board of k parts: (k+1)/2 with fingers at the edges, (k-1)/2 with slots.
    const auto fingers_of = [&](std::int64_t k) { return finger ? (k + 1) / 2 : (k - 1) / 2; };
    // The odd counts on either side of the share: a board of 100 with fingers of 7 has a share of
    // 14.29, so below is 13 and above is 15, offering 100/13 = 7.692 (7 fingers with fingers at
    // the edges) and 100/15 = 6.667 (8 fingers).
    std::int64_t below = std::int64_t(std::floor(share));
    if (below % 2 == 0) --below;
    const std::int64_t above = below + 2;
    // Fewer than 3 parts make no joint, so a share under 3 offers only the narrower width; a wider
    // of 0 marks that there is no wider offer.
    const double wider = below >= 3 ? r.board_width / double(below) : 0;
    const double narrower = r.board_width / double(above);
    if (wider == 0) {
        return finger ? Text{QT_TRANSLATE_NOOP("kerf::Text",
                                               "A board of %1 does not divide into fingers of %2 "
                                               "with a finger at both edges: take %3 (%4 fingers), "
                                               "or centre the pattern"),
                             {length(r.board_width), length(r.finger_width), length(narrower),
                              count_text(fingers_of(above))}}
                      : Text{QT_TRANSLATE_NOOP("kerf::Text",
                                               "A board of %1 does not divide into fingers of %2 "
                                               "with a slot at both edges: take %3 (%4 fingers), "
                                               "or centre the pattern"),
                             {length(r.board_width), length(r.finger_width), length(narrower),
                              count_text(fingers_of(above))}};
    }
    return finger ? Text{QT_TRANSLATE_NOOP("kerf::Text",
                                           "A board of %1 does not divide into fingers of %2 with "
                                           "a finger at both edges: take %3 (%4 fingers) or %5 (%6 "
                                           "fingers), or centre the pattern"),
                         {length(r.board_width), length(r.finger_width), length(wider),
                          count_text(fingers_of(below)), length(narrower),
                          count_text(fingers_of(above))}}
                  : Text{QT_TRANSLATE_NOOP("kerf::Text",
                                           "A board of %1 does not divide into fingers of %2 with "
                                           "a slot at both edges: take %3 (%4 fingers) or %5 (%6 "
                                           "fingers), or centre the pattern"),
                         {length(r.board_width), length(r.finger_width), length(wider),
                          count_text(fingers_of(below)), length(narrower),
                          count_text(fingers_of(above))}};
}

// The equal parts of the board, or the refusal.
std::variant<Parts, Text> equal_parts(const LayoutRequest& r, const LengthText& length) {
    const double w = r.board_width;
    Parts parts;
    parts.first_is_slot = r.edges == EdgeStyle::slot;
    // A NaN finger width fails the comparison and gets this message. The finite test below
    // therefore catches only an infinite width. A negative number of fingers is refused here too.
    if (r.fingers < 0 || (r.fingers == 0 && !(r.finger_width > kLayoutTolerance))) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "Enter a finger width above zero or a number of fingers"),
                    {}};
    }
    if (r.fingers == 0 && !std::isfinite(r.finger_width)) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text", "The finger width is not a length"), {}};
    }
    // A centred board is laid out as e, then 2·slots − 1 equal parts of p, then e, so it starts
    // and ends with a finger.
    if (r.edges == EdgeStyle::centred) {
        parts.centred = true;
        std::int64_t slots = 0;
        double p = 0, e = 0;
        if (r.fingers > 0) {
            if (r.fingers < 2) {
                return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                              "A centred board has at least 2 fingers: the "
                                              "part-fingers at its edges"),
                            {}};
            }
            // The two part-fingers count as fingers, so n fingers make n − 1 slots. A board of 100
            // with 5 fingers has 4 slots, p = 100/8 = 12.5 and e = 6.25, and 6.25 + 7 × 12.5 +
            // 6.25 = 100.
            slots = std::int64_t(r.fingers) - 1;
            if (slots > kMostSlots) return too_many_slots(slots);
            p = w / double(2 * slots);
            e = p / 2;
        } else {
            p = r.finger_width;
            const double fit = w / (2 * p);
            // Refuses a fit that would need more than kMostSlots slots; std::min keeps the count
            // reported in the message within the range of int64.
            if (!(fit < double(kMostSlots) + 1)) return too_many_slots(std::int64_t(std::min(fit, 1e15)));
            // The added 1e-9 lets a fit that rounding leaves just under a whole number still count
            // that slot. Since slots ≤ fit < slots + 1, e lies between p/2 and 3p/2: a board of
            // 100 with fingers of 12 gives a fit of 4.17, 4 slots, and e = (100 − 7 × 12)/2 = 8.
            slots = std::int64_t(std::floor(fit + 1e-9));
            // No slot fits when the board is narrower than 2p, the width of one slot and two
            // part-fingers of p/2.
            if (slots < 1) {
                return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                              "A board of %1 is too narrow for a centred pattern of "
                                              "fingers of %2: it needs at least %3"),
                            {length(w), length(p), length(2 * p)}};
            }
            e = (w - double(2 * slots - 1) * p) / 2;
        }
        parts.widths.assign(std::size_t(2 * slots + 1), p);
        parts.widths.front() = e;
        parts.widths.back() = e;
        return parts;
    }
    const bool finger = r.edges == EdgeStyle::finger;
    std::int64_t k = 0;
    if (r.fingers > 0) {
        if (finger && r.fingers < 2) {
            return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                          "With a finger at both edges a board has at least 2 "
                                          "fingers"),
                        {}};
        }
        // The number of parts: 5 fingers with fingers at both edges make 9 parts (F S F S F S F S
        // F), and 5 fingers with slots at both edges make 11.
        k = finger ? 2 * std::int64_t(r.fingers) - 1 : 2 * std::int64_t(r.fingers) + 1;
    } else {
        const double share = w / r.finger_width;
        // This bound only keeps llround below within range; the exact slot limit is tested once k
        // is chosen.
        if (!(share < 2.0 * kMostSlots + 3)) return too_many_slots(std::int64_t(std::min(share / 2, 1e15)));
        const std::int64_t nearest = std::llround(share);
        // The width divides when the nearest count is odd, at least 3, and its total misses the
        // board by at most kDividePerPart per part. Fingers of 7.6923 on a board of 100 give 13
        // parts that miss by 0.0001, within 13 × 0.00013; each part is then 100/13, not the typed
        // width.
        const bool divides = nearest % 2 == 1 && nearest >= 3 &&
                             std::fabs(double(nearest) * r.finger_width - w) <=
                                 kDividePerPart * double(nearest);
        // Equal spacing refuses a width that does not divide. Graduated spacing takes the nearest
        // odd count of at least 3: a share of 14.29 gives 2 × round(6.64) + 1 = 15 parts.
        if (r.spacing == SpacingKind::equal) {
            if (!divides) return does_not_divide(r, share, length);
            k = nearest;
        } else {
            // Graduated: the parts are shared out anew, so the nearest odd count will do.
            k = std::max<std::int64_t>(3, 2 * std::llround((share - 1) / 2) + 1);
        }
    }
    // With fingers at the edges, k parts hold (k − 1)/2 slots, with slots at the edges (k + 1)/2.
    // This test also covers a number of fingers given directly.
    if (const std::int64_t slots = finger ? (k - 1) / 2 : (k + 1) / 2; slots > kMostSlots)
        return too_many_slots(slots);
    // Every part gets the same share of the board, so a typed finger width only chooses the count.
    parts.widths.assign(std::size_t(k), w / double(k));
    return parts;
}

// Widens the grown parts by the step, counted from the reference edge or out from the
// centre, and shares what they take out of the other full parts.
std::optional<Text> graduate(Parts& parts, const LayoutRequest& r, const LengthText& length) {
    if (!std::isfinite(r.step)) return Text{QT_TRANSLATE_NOOP("kerf::Text", "The step is not a length"), {}};
    // A centred board's part-fingers stay outside [first, end): they neither grow nor give up
    // width.
    const std::size_t first = parts.centred ? 1 : 0;
    const std::size_t end = parts.widths.size() - (parts.centred ? 1 : 0);
    std::vector<std::size_t> grown;
    // grown holds the indices of the parts of the growing kind, in order from the reference edge.
    for (std::size_t i = first; i < end; ++i)
        if (parts.is_slot(i) == (r.grows == Grows::slots)) grown.push_back(i);
    const double g = double(grown.size());
    std::vector<double> rank(grown.size());
    double sum = 0;
    for (std::size_t j = 0; j < grown.size(); ++j) {
        // A part's rank is the number of steps it grows. From the edge the ranks run 0, 1, 2, and
        // so on. From the centre a rank is the part's distance from the middle: 4 grown parts rank
        // 1, 0, 0, 1 and 5 rank 2, 1, 0, 1, 2.
        rank[j] = r.grows_from == GrowsFrom::edge ? double(j)
                                                  : std::floor(std::fabs(2.0 * double(j) - (g - 1)) / 2);
        sum += rank[j];
    }
    // Every part in range arrives with the same width, widths[first], so lowering each by
    // step·sum/count keeps their total. With 9 parts of 10, four slots ranked 0 to 3 and a step of
    // 1, base = 10 − 6/9 = 9.333, the slots run from 9.333 to 12.333, and the nine parts still sum
    // to 90. With no grown part the widths stay as they were.
    const double base = parts.widths[first] - r.step * sum / double(end - first);
    for (std::size_t i = first; i < end; ++i) parts.widths[i] = base;
    for (std::size_t j = 0; j < grown.size(); ++j) parts.widths[grown[j]] = base + r.step * rank[j];
    // Only parts in range are checked. A negative step shrinks the higher ranks and a large
    // positive step shrinks the base; either can bring a part to zero.
    const double narrowest = *std::min_element(parts.widths.begin() + std::ptrdiff_t(first),
                                               parts.widths.begin() + std::ptrdiff_t(end));
    if (!(narrowest > kLayoutTolerance)) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "With a step of %1 the narrowest slot or finger would be %2 "
                                      "wide: take a smaller step or fewer fingers"),
                    {length(r.step), length(narrowest)}};
    }
    return std::nullopt;
}

}  // namespace

std::variant<Layout, Text> lay_out(const LayoutRequest& r, const LengthText& length) {
    // A NaN width fails the comparison and an infinite width fails the finite test, so both get
    // this message.
    if (!(r.board_width > kLayoutTolerance) || !std::isfinite(r.board_width)) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text", "Enter the board's width: a length above zero"),
                    {}};
    }
    Layout layout;
    layout.board_width = r.board_width;
    if (r.spacing == SpacingKind::free) {
        // (a value that is no number has no place in the order)
        for (std::size_t i = 0; i < r.free_slots.size(); ++i) {
            // Refuses the first slot that is not a finite length, numbered from 1 in the order
            // given.
            if (!std::isfinite(r.free_slots[i].from) || !std::isfinite(r.free_slots[i].width)) {
                return Text{QT_TRANSLATE_NOOP("kerf::Text", "Slot %1 is not a length"),
                            {count_text(std::int64_t(i) + 1)}};
            }
        }
        layout.slots = r.free_slots;
        // A stable sort keeps slots with the same start in the order given; check_slot_list then
        // refuses them as touching.
        std::stable_sort(layout.slots.begin(), layout.slots.end(),
                         [](const SlotSpan& a, const SlotSpan& b) { return a.from < b.from; });
    } else {
        auto made = equal_parts(r, length);
        // A refusal from equal_parts is returned as it stands; otherwise its parts are graduated
        // in place and then walked.
        if (auto* refusal = std::get_if<Text>(&made)) return *refusal;
        Parts& parts = std::get<Parts>(made);
        if (r.spacing == SpacingKind::graduated) {
            if (auto refusal = graduate(parts, r, length)) return *refusal;
        }
        // at is the running start of each part, and a slot takes it as its from.
        double at = 0;
        for (std::size_t i = 0; i < parts.widths.size(); ++i) {
            if (parts.is_slot(i)) layout.slots.push_back({at, parts.widths[i]});
            at += parts.widths[i];
        }
        // The last part ends at the board's end, whatever the sum's last bit says.
        if (parts.is_slot(parts.widths.size() - 1))
            layout.slots.back().width = r.board_width - layout.slots.back().from;
    }
    // Every layout, whether free or worked out, passes the same list check, which also refuses an
    // empty free list.
    if (auto refusal = check_slot_list(layout.slots, r.board_width, length)) return *refusal;
    layout.classic = classic_fields(layout.slots);
    if (layout.classic) {
        // classic_fields gives a single slot a pin of 0. A single slot with wood after it takes
        // that wood as its pin, so the fields' board ends where this board ends. A single slot
        // reaching the far end leaves no finger for the fields to end with, so the fields are
        // dropped.
        const bool ends_with_finger = layout.slots.back().to() < r.board_width - kLayoutTolerance;
        if (layout.slots.size() == 1 && ends_with_finger)
            layout.classic->pin_width = r.board_width - layout.slots.back().to();
        if (layout.slots.size() == 1 && !ends_with_finger) layout.classic.reset();
    }
    // The fields are exact when start + cuts × (cut + pin) is this board's width. With fingers at
    // both edges this holds. With a slot at the far end the fields' board is one pin longer: S F S
    // on a board of 30 gives 0 + 2 × 20 = 40.
    layout.classic_exact =
        layout.classic &&
        std::fabs(classic_board_width(*layout.classic) - r.board_width) <= kLayoutTolerance;
    return layout;
}

std::optional<Text> check_slot_list(const std::vector<SlotSpan>& slots, double board_width,
                                    const LengthText& length) {
    // The same test as lay_out's, applied to a list checked on its own.
    if (!(board_width > kLayoutTolerance) || !std::isfinite(board_width)) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text", "Enter the board's width: a length above zero"),
                    {}};
    }
    if (slots.empty())
        return Text{QT_TRANSLATE_NOOP("kerf::Text", "The joint has no slots: add at least one"), {}};
    if (slots.size() > std::size_t(kMostSlots)) return too_many_slots(std::int64_t(slots.size()));
    double covered = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const SlotSpan& s = slots[i];
        const std::string number = count_text(std::int64_t(i) + 1);
        // NaN and infinite values are refused here, before the comparisons below see them.
        if (!std::isfinite(s.from) || !std::isfinite(s.width) || !(s.width > kLayoutTolerance)) {
            return Text{QT_TRANSLATE_NOOP("kerf::Text", "Slot %1 must be wider than zero"), {number}};
        }
        // Each edge of the board allows kLayoutTolerance of slack.
        if (s.from < -kLayoutTolerance || s.to() > board_width + kLayoutTolerance) {
            return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                          "Slot %1 (%2 to %3) lies outside the board (0 to %4)"),
                        {number, length(s.from), length(s.to()), length(board_width)}};
        }
        // The list must be in order: each slot starts more than the tolerance after the previous
        // one ends. The message numbers the pair from 1, as i and i + 1.
        if (i > 0 && !(s.from - slots[i - 1].to() > kLayoutTolerance)) {
            return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                          "Slots %1 and %2 touch or overlap: leave wood between "
                                          "them, or make them one slot"),
                        {count_text(std::int64_t(i)), number}};
        }
        covered += s.width;
    }
    // Widths that cover the board, within the tolerance, leave no wood for a finger; one slot from
    // 0 to the board's end is an example.
    if (covered >= board_width - kLayoutTolerance) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text", "The slots leave no finger on the board"), {}};
    }
    return std::nullopt;
}

std::optional<Text> check_saw(const std::vector<SlotSpan>& slots, double board_width,
                              double saw_width, double fit, const LengthText& length) {
    // The fit widens each slot by a quarter on each side, h in all, and q is one side's share.
    const double q = fit / 4;
    const double h = fit / 2;
    const double tol = kLayoutTolerance;
    const auto narrower = [&](const char* board, std::int64_t number, double width) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "Slot %1 of board %2 would be %3 wide with the fit, narrower "
                                      "than the saw (%4)"),
                    {count_text(number), board, length(width), length(saw_width)}};
    };
    const auto no_wood = [&](const char* board, std::int64_t number, double width) {
        return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                      "A fit of %1 leaves no wood for finger %2 of board %3 (%4 "
                                      "wide)"),
                    {length(fit), count_text(number), board, length(width)}};
    };
    const SlotSpan& first = slots.front();
    const SlotSpan& last = slots.back();
    // Board A keeps wood on the reference edge only if its first slot, widened by q toward the
    // edge, still starts inside the board.
    const bool a_edge_finger = first.from - q > tol;  // else board A's first slot is open
    const bool a_far_finger = last.to() < board_width - tol;
    if (!a_edge_finger && !a_far_finger && slots.size() == 1)
        return Text{QT_TRANSLATE_NOOP("kerf::Text", "The slots leave no finger on the board"), {}};
    // Board A: its slots take the saw, board B's fingers (board A's slots less the fit) keep
    // wood.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const SlotSpan& s = slots[i];
        const auto number = std::int64_t(i) + 1;
        // Only an open first slot skips the saw test; an open far slot is still tested. The mate's
        // finger beside an open first slot runs from the edge to the slot's end less q; beside an
        // open far slot it runs from the slot's start to the board's end less q. An inner mate
        // finger is the slot less the whole fit: with a fit of 0.2, a slot of 3.2 takes a saw of
        // 3.175 (3.3 wide) and leaves 3.1 of wood.
        const bool open = i == 0 && !a_edge_finger;
        const bool open_far = i + 1 == slots.size() && !a_far_finger;
        if (!open && s.width + h < saw_width - tol) return narrower("A", number, s.width + h);
        const double wood = open ? s.to() - q : open_far ? board_width - s.from - q : s.width - h;
        if (!(wood > tol)) return no_wood("B", number, wood);
    }
    // Board B: its slots (board A's fingers and the fit) take the saw, its edge slot too;
    // board A's fingers keep wood.
    std::int64_t b_slot = 0, a_finger = 0;
    // Board B's slot on the reference edge is board A's edge finger widened by q on its inner side
    // only. The suggested saw − q is the smallest start for board A's first slot that lets this
    // slot take the saw.
    if (a_edge_finger) {
        ++b_slot;
        ++a_finger;
        if (first.from + q < saw_width - tol) {
            return Text{QT_TRANSLATE_NOOP("kerf::Text",
                                          "Board B's slot on the reference edge would be %1 wide, "
                                          "narrower than the saw (%2): start board A's first slot "
                                          "at 0 or at least %3 from the edge"),
                        {length(first.from + q), length(saw_width), length(saw_width - q)}};
        }
    }
    // Walks board A's fingers after each slot: those between slots and, if present, the far one.
    // b_slot and a_finger number them from the reference edge and include the edge pair when there
    // is one.
    for (std::size_t i = 0; i + 1 <= slots.size(); ++i) {
        const bool far = i + 1 == slots.size();
        if (far && !a_far_finger) break;
        const double finger = far ? board_width - slots[i].to() : slots[i + 1].from - slots[i].to();
        ++b_slot;
        ++a_finger;
        if (finger + h < saw_width - tol) return narrower("B", b_slot, finger + h);
        // A far finger loses q on its inner side only; an inner finger loses h, q on each side.
        const double wood = far ? finger - q : finger - h;
        if (!(wood > tol)) return no_wood("A", a_finger, wood);
    }
    return std::nullopt;
}

std::optional<ClassicFields> classic_fields(const std::vector<SlotSpan>& slots) {
    if (slots.empty()) return std::nullopt;
    ClassicFields f;
    f.start_x = slots[0].from;
    // cuts is capped at kMostSlots + 1. This keeps the value within int32, and the capped count is
    // still over check_slot_list's limit.
    f.cuts = std::int32_t(std::min<std::size_t>(slots.size(), std::size_t(kMostSlots) + 1));
    f.cut_width = slots[0].width;
    // The pin comes from the first gap; a single slot has no gap and gets 0, which lay_out may
    // replace.
    f.pin_width = slots.size() > 1 ? slots[1].from - slots[0].to() : 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Each width and each gap is compared with the first within kLayoutTolerance, so the
        // returned fields give the first slot's values.
        if (std::fabs(slots[i].width - f.cut_width) > kLayoutTolerance) return std::nullopt;
        if (i > 0 && std::fabs(slots[i].from - slots[i - 1].to() - f.pin_width) > kLayoutTolerance)
            return std::nullopt;
    }
    return f;
}

std::vector<SlotSpan> classic_slots(const ClassicFields& f) {
    std::vector<SlotSpan> slots;
    if (f.cuts < 1) return slots;
    // Uses the same cap as classic_fields, so a list built from too many cuts still fails
    // check_slot_list's count.
    const std::int32_t n = std::min(f.cuts, kMostSlots + 1);
    slots.reserve(std::size_t(n));
    const double pitch = f.cut_width + f.pin_width;
    for (std::int32_t i = 0; i < n; ++i) slots.push_back({f.start_x + double(i) * pitch, f.cut_width});
    return slots;
}

double classic_board_width(const ClassicFields& f) {
    // The fields' board ends one pin past the last slot: a start of 10 and 4 cuts of 10 with pins
    // of 10 give 10 + 4 × 20 = 90.
    return f.start_x + double(f.cuts) * (f.cut_width + f.pin_width);
}

namespace {
template <typename E, std::size_t N>
std::optional<E> parse_name(const std::string& text, const std::pair<E, const char*> (&names)[N]) {
    // An exact, case-sensitive match; text not in the table gives nullopt.
    for (const auto& [value, name] : names)
        if (text == name) return value;
    return std::nullopt;
}
template <typename E, std::size_t N>
const char* name_of(E value, const std::pair<E, const char*> (&names)[N]) {
    for (const auto& [v, name] : names)
        if (v == value) return name;
    // A value missing from the table gets the empty name.
    return "";
}
// Each table pairs every enum value with its name; name_of and parse_name both search the same
// table, so each is the inverse of the other.
constexpr std::pair<EdgeStyle, const char*> kEdgeNames[] = {
    {EdgeStyle::finger, "finger"}, {EdgeStyle::slot, "slot"}, {EdgeStyle::centred, "centred"}};
constexpr std::pair<SpacingKind, const char*> kSpacingNames[] = {
    {SpacingKind::equal, "equal"}, {SpacingKind::graduated, "graduated"}, {SpacingKind::free, "free"}};
constexpr std::pair<Grows, const char*> kGrowsNames[] = {{Grows::slots, "slots"},
                                                         {Grows::fingers, "fingers"}};
constexpr std::pair<GrowsFrom, const char*> kGrowsFromNames[] = {{GrowsFrom::edge, "edge"},
                                                                 {GrowsFrom::centre, "centre"}};
}  // namespace

const char* edge_style_name(EdgeStyle style) { return name_of(style, kEdgeNames); }
std::optional<EdgeStyle> parse_edge_style(const std::string& text) { return parse_name(text, kEdgeNames); }
const char* spacing_name(SpacingKind kind) { return name_of(kind, kSpacingNames); }
std::optional<SpacingKind> parse_spacing(const std::string& text) { return parse_name(text, kSpacingNames); }
const char* grows_name(Grows grows) { return name_of(grows, kGrowsNames); }
std::optional<Grows> parse_grows(const std::string& text) { return parse_name(text, kGrowsNames); }
const char* grows_from_name(GrowsFrom from) { return name_of(from, kGrowsFromNames); }
std::optional<GrowsFrom> parse_grows_from(const std::string& text) {
    return parse_name(text, kGrowsFromNames);
}

}  // namespace kerf
