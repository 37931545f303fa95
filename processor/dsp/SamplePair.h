#pragma once

#include <juce_core/juce_core.h>

#if defined (__SSE2__) || defined (_M_X64) || (defined (_M_IX86_FP) && _M_IX86_FP >= 2)
 #define TARNO_SAMPLE_PAIR_SSE2 1
 #include <emmintrin.h>
#else
 #define TARNO_SAMPLE_PAIR_SSE2 0
#endif

namespace tarno
{
#if TARNO_SAMPLE_PAIR_SSE2
/** Per lane: ifSet where the mask (from an SSE comparison) is set, otherwise otherwise. */
inline __m128 selectLanes (__m128 mask, __m128 ifSet, __m128 otherwise) noexcept
{
    return _mm_or_ps (_mm_and_ps (mask, ifSet), _mm_andnot_ps (mask, otherwise));
}
#endif

/** The two samples of a stereo frame (left, right), worked on together.

    With SSE2 both sit in the low lanes of one register, so a stereo filter or curve costs the
    instructions of one channel; elsewhere it is a plain pair of floats. Every operation is the
    same IEEE single-precision operation on each channel as the scalar code would do, in the
    same order, so the results are bit for bit those of two separate channels.

    In memory a frame is two adjacent floats (left first); load and store move both at once.
*/
struct SamplePair
{
#if TARNO_SAMPLE_PAIR_SSE2
    __m128 v;   // left in lane 0, right in lane 1; lanes 2 and 3 are spare

    static SamplePair load (const float* frame) noexcept
    {
        return { _mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (frame))) };
    }

    void store (float* frame) const noexcept
    {
        _mm_storel_epi64 (reinterpret_cast<__m128i*> (frame), _mm_castps_si128 (v));
    }

    /** Two adjacent stereo frames in the four lanes (left and right of the first, then of the
        second), for curves without state, which then run two frames at a time: every
        operator and curve works lane by lane. */
    static SamplePair loadTwoFrames (const float* frames) noexcept { return { _mm_loadu_ps (frames) }; }
    void storeTwoFrames (float* frames) const noexcept             { _mm_storeu_ps (frames, v); }

    /** Two frames from a value per frame (each in both lanes of its frame), from two pairs, and
        the second frame as a pair. */
    static SamplePair perFrame (float first, float second) noexcept { return { _mm_setr_ps (first, first, second, second) }; }
    static SamplePair twoFrames (SamplePair first, SamplePair second) noexcept { return { _mm_movelh_ps (first.v, second.v) }; }
    SamplePair secondFrame() const noexcept { return { _mm_movehl_ps (v, v) }; }

    /** Two frames from two samples of each channel's own array: left[0], right[0], left[1],
        right[1]. */
    static SamplePair interleave (const float* left, const float* right) noexcept
    {
        return { _mm_unpacklo_ps (load (left).v, load (right).v) };
    }

    /** True when every lane is below the threshold (false for a NaN lane). */
    static bool allBelow (SamplePair x, float threshold) noexcept
    {
        return _mm_movemask_ps (_mm_cmplt_ps (x.v, _mm_set1_ps (threshold))) == 15;
    }

    /** juce::jmin (current, candidate) on each lane: the candidate where it is lower. */
    friend SamplePair lowerOf (SamplePair current, SamplePair candidate) noexcept
    {
        return { _mm_min_ps (candidate.v, current.v) };
    }

    static SamplePair of (float left, float right) noexcept { return { _mm_setr_ps (left, right, 0.0f, 0.0f) }; }
    static SamplePair broadcast (float x) noexcept   { return { _mm_set1_ps (x) }; }

    float left() const noexcept  { return _mm_cvtss_f32 (v); }
    float right() const noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1))); }

    /** This pair with the left sample replaced. */
    SamplePair withLeft (float left) const noexcept { return { _mm_move_ss (v, _mm_set_ss (left)) }; }

    friend SamplePair operator+ (SamplePair a, SamplePair b) noexcept { return { _mm_add_ps (a.v, b.v) }; }
    friend SamplePair operator- (SamplePair a, SamplePair b) noexcept { return { _mm_sub_ps (a.v, b.v) }; }
    friend SamplePair operator* (SamplePair a, SamplePair b) noexcept { return { _mm_mul_ps (a.v, b.v) }; }
    friend SamplePair operator/ (SamplePair a, SamplePair b) noexcept { return { _mm_div_ps (a.v, b.v) }; }

    /** juce::jlimit (low, high, x) on each channel, NaN passing through as it does there. */
    friend SamplePair limit (float low, float high, SamplePair x) noexcept
    {
        return { _mm_min_ps (_mm_set1_ps (high), _mm_max_ps (_mm_set1_ps (low), x.v)) };
    }

    /** juce::jmax (low, x) on each channel (low for NaN, as there). */
    friend SamplePair atLeast (float low, SamplePair x) noexcept
    {
        return { _mm_max_ps (x.v, _mm_set1_ps (low)) };
    }

    /** Per channel: x > threshold ? ifAbove : otherwise. */
    static SamplePair selectAbove (SamplePair x, float threshold, SamplePair ifAbove, SamplePair otherwise) noexcept
    {
        const auto mask = _mm_cmpgt_ps (x.v, _mm_set1_ps (threshold));
        return { selectLanes (mask, ifAbove.v, otherwise.v) };
    }

    /** Per channel: x == value ? ifEqual : otherwise. */
    static SamplePair selectEqual (SamplePair x, float value, SamplePair ifEqual, SamplePair otherwise) noexcept
    {
        const auto mask = _mm_cmpeq_ps (x.v, _mm_set1_ps (value));
        return { selectLanes (mask, ifEqual.v, otherwise.v) };
    }

    /** Per channel: x <= threshold ? ifAtMost : otherwise, and x >= threshold ? ifAtLeast :
        otherwise (a NaN lane takes otherwise, as the scalar comparisons do). */
    static SamplePair selectAtMost (SamplePair x, SamplePair threshold, SamplePair ifAtMost, SamplePair otherwise) noexcept
    {
        const auto mask = _mm_cmple_ps (x.v, threshold.v);
        return { selectLanes (mask, ifAtMost.v, otherwise.v) };
    }

    static SamplePair selectAtLeast (SamplePair x, SamplePair threshold, SamplePair ifAtLeast, SamplePair otherwise) noexcept
    {
        const auto mask = _mm_cmpge_ps (x.v, threshold.v);
        return { selectLanes (mask, ifAtLeast.v, otherwise.v) };
    }
#else
    float l, r;

    static SamplePair load (const float* frame) noexcept { return { frame[0], frame[1] }; }
    void store (float* frame) const noexcept             { frame[0] = l; frame[1] = r; }

    static SamplePair of (float left, float right) noexcept { return { left, right }; }
    static SamplePair broadcast (float x) noexcept          { return { x, x }; }

    float left() const noexcept  { return l; }
    float right() const noexcept { return r; }

    SamplePair withLeft (float left) const noexcept { return { left, r }; }

    friend SamplePair operator+ (SamplePair a, SamplePair b) noexcept { return { a.l + b.l, a.r + b.r }; }
    friend SamplePair operator- (SamplePair a, SamplePair b) noexcept { return { a.l - b.l, a.r - b.r }; }
    friend SamplePair operator* (SamplePair a, SamplePair b) noexcept { return { a.l * b.l, a.r * b.r }; }
    friend SamplePair operator/ (SamplePair a, SamplePair b) noexcept { return { a.l / b.l, a.r / b.r }; }

    friend SamplePair limit (float low, float high, SamplePair x) noexcept
    {
        return { juce::jlimit (low, high, x.l), juce::jlimit (low, high, x.r) };
    }

    friend SamplePair atLeast (float low, SamplePair x) noexcept
    {
        return { juce::jmax (low, x.l), juce::jmax (low, x.r) };
    }

    static SamplePair selectAbove (SamplePair x, float threshold, SamplePair ifAbove, SamplePair otherwise) noexcept
    {
        return { x.l > threshold ? ifAbove.l : otherwise.l, x.r > threshold ? ifAbove.r : otherwise.r };
    }

    static SamplePair selectEqual (SamplePair x, float value, SamplePair ifEqual, SamplePair otherwise) noexcept
    {
        return { juce::exactlyEqual (x.l, value) ? ifEqual.l : otherwise.l,
                 juce::exactlyEqual (x.r, value) ? ifEqual.r : otherwise.r };
    }

    static SamplePair selectAtMost (SamplePair x, SamplePair threshold, SamplePair ifAtMost, SamplePair otherwise) noexcept
    {
        return { x.l <= threshold.l ? ifAtMost.l : otherwise.l, x.r <= threshold.r ? ifAtMost.r : otherwise.r };
    }

    static SamplePair selectAtLeast (SamplePair x, SamplePair threshold, SamplePair ifAtLeast, SamplePair otherwise) noexcept
    {
        return { x.l >= threshold.l ? ifAtLeast.l : otherwise.l, x.r >= threshold.r ? ifAtLeast.r : otherwise.r };
    }
#endif

    // A float with a pair: the float goes to both channels.
    friend SamplePair operator+ (SamplePair a, float b) noexcept { return a + broadcast (b); }
    friend SamplePair operator+ (float a, SamplePair b) noexcept { return broadcast (a) + b; }
    friend SamplePair operator- (SamplePair a, float b) noexcept { return a - broadcast (b); }
    friend SamplePair operator- (float a, SamplePair b) noexcept { return broadcast (a) - b; }
    friend SamplePair operator* (SamplePair a, float b) noexcept { return a * broadcast (b); }
    friend SamplePair operator* (float a, SamplePair b) noexcept { return broadcast (a) * b; }
    friend SamplePair operator/ (SamplePair a, float b) noexcept { return a / broadcast (b); }
};

/** The scalar counterpart of SamplePair's limit, so that curves can be written once for a
    float (one channel) and for a pair. */
inline float limit (float low, float high, float x) noexcept
{
    return juce::jlimit (low, high, x);
}

/** The scalar counterpart of SamplePair's atLeast. */
inline float atLeast (float low, float x) noexcept
{
    return juce::jmax (low, x);
}

/** Frame access for code written once for mono (a float, channel 0 only) and for stereo (a
    SamplePair): a frame is two adjacent floats, of which mono uses the first. */
template <typename Frame>
Frame loadFrame (const float* frame) noexcept
{
    if constexpr (std::is_same_v<Frame, float>)
        return frame[0];
    else
        return Frame::load (frame);
}

inline void storeFrame (float* frame, float x) noexcept       { frame[0] = x; }
inline void storeFrame (float* frame, SamplePair x) noexcept  { x.store (frame); }

} // namespace tarno
