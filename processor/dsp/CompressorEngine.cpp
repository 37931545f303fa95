/*
 * Runs the compressor's chunk processing around a per-sample loop defined elsewhere. prepare()
 * must come first: it sizes the work buffers, designs the fixed filters, fills the 256-entry Depth
 * and Drive coefficient tables, and starts every smoother at its parameter's value. process() cuts
 * the host buffer into chunks no longer than those buffers. processChunk() reads each parameter
 * once, advances the smoothers by the whole chunk, and gathers chunk-wide values into a Chunk
 * before handing it to the sample loop and finishChunk. A mode change fades the wet signal out,
 * swaps the modes, clears the dynamics state and fades back in; inspect() copies internal state.
 */
#include "processor/dsp/CompressorEngine.h"

#include "processor/dsp/LfoWavetables.h"

namespace tarno
{
namespace
{
    // prepare() sizes the work buffers to at least this length, so process() splits a host block
    // only when it is longer than both this and the prepared block size.
    constexpr int minimumWorkBufferLength = 65536;     // keeps ordinary host blocks in one chunk
    // 10^(3.8/20) is about 1.549. allMakeupSmoother ramps toward it while ALL mode is active.
    const float allMakeupGain = std::pow (10.0f, 3.8f / 20.0f);   // ALL mode's make-up gain, 3.8 dB
    // In ALL mode, processChunk() uses the fixed ALL threshold and ratio instead of the modern
    // threshold and the smoothed Ratio parameter.
    constexpr float modernThresholdDb = -13.0f;
    constexpr float allThresholdDb = -19.0f;
    constexpr float allRatio = 66.0f;

    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    using PreciseCoefficients = PreciseBiquadPair::Coefficients;

    /** Gives a design to both channels of a filter pair and clears their state. */
    template <typename Pair, typename Design>
    void setAndReset (Pair& pair, const Design& coefficients)
    {
        // Clearing the state after the new design means the filter starts from zero rather than
        // from history built up under a different design.
        pair.setCoefficients (coefficients);
        pair.reset();
    }

    float limiterReleaseCoefficient (int mode, float sampleRate) noexcept
    {
        const auto seconds = mode == 2 ? 0.01f : 0.15f; // Aggro 10 ms, else 150 ms
        // One-pole coefficient exp(-1 / (T * fs)); at 48 kHz the 150 ms release gives exp(-1 /
        // 7200), about 0.999861.
        return std::exp (-1.0f / (seconds * sampleRate));
    }

    float driveLowPassCutoff (float drive, float sampleRate) noexcept
    {
        // Drive 0 gives 19 kHz, Drive 0.25 gives 15.5 kHz, and Drive 0.5 or above gives 12 kHz;
        // the result is then capped by the rate's filterFrequencyLimit.
        const auto hz = drive <= 0.5f ? juce::jmap (drive, 0.0f, 0.5f, 19000.0f, 12000.0f) : 12000.0f;
        return juce::jmin (hz, filterFrequencyLimit (sampleRate));
    }
} // namespace

CompressorEngine::CompressorEngine (const Io& ioToUse) : io (ioToUse)
{
    lfoWavetables(); // builds the analog stage's tables here rather than on the audio thread
}

CompressorEngine::~CompressorEngine() = default;

float CompressorEngine::developerAmount (const std::atomic<float>* percent) noexcept
{
    // A percentage is mapped to 0..1 and clamped, so 150 gives 1 and a negative value gives 0. The
    // pointer is dereferenced without a check.
    return clamp01 (percent->load() / 100.0f);
}

//==============================================================================
void CompressorEngine::prepare (double newSampleRate, int samplesPerBlock, int numOutputChannels)
{
    // The double rate feeds the PreciseCoefficients designs, and the float copy fs feeds the
    // single-precision ones and every time constant.
    sampleRate = newSampleRate;
    fs = (float) sampleRate;
    const auto limitHz = filterFrequencyLimit (fs);
    const auto gain = [] (float db) { return decibelsToDesignGain (db); };
    const auto preciseGain = [] (double db) { return juce::Decibels::decibelsToGain (db); };

    // Envelopes
    linkedEnvelope = 0.0f;
    linkedHoldSamples = 0;
    linkedReleaseActive = false;

    for (int c = 0; c < 2; ++c)
    {
        channelEnvelopes[c] = 0.0f;
        channelHoldSamples[c] = 0;
        channelReleaseActive[c] = false;
        // Feedback gains restart at unity, so the first chunk does not apply gain reduction left
        // over from an earlier stream.
        feedbackGains[c] = 1.0f;
    }

    // Sidechain filters: HPF off means 10 Hz, LPF off 20 kHz
    const auto hpfIndex = juce::jlimit (0, hpfScMaxIndex, juce::roundToInt (param (rawHpfSc)));
    const auto lpfIndex = juce::jlimit (0, lpfScOffIndex, juce::roundToInt (param (rawLpfSc)));
    // Both sidechain filters get a design even when switched off: HPF index 0 gets 10 Hz and an
    // LPF index above 190 gets 20 kHz. The scHpfFade and scLpfFade values below keep a
    // switched-off filter out of the detector.
    setSidechainHighPass (hpfIndex < 1 ? 10.0f : (float) hpfScIndexToHz (hpfIndex));
    setSidechainLowPass (juce::jmin (lpfIndex > 190 ? 20000.0f : lpfScIndexToHz (lpfIndex), limitHz));

    // setSidechainHighPass and setSidechainLowPass only change coefficients, so the states are
    // cleared here.
    for (auto* pair : { &linkedScHpf, &channelScHpf })
        pair->reset();

    for (auto* pair : { &linkedScLpf, &channelScLpf })
        pair->reset();

    linkedScMirrorsChannel = true;

    // Fixed voicing and transformer designs
    setAndReset (voicingLowShelf, PreciseCoefficients::makeLowShelf (sampleRate, 90.0, 0.7, preciseGain (1.5)));
    // Every design above a few kilohertz is capped at limitHz. The low-frequency shelves and peaks
    // use the double-precision designs from sampleRate.
    setAndReset (voicingHighShelf, Coefficients::makeHighShelf (fs, juce::jmin (10000.0f, limitHz), 0.7f, gain (-1.0f)));
    setAndReset (inTrafoLowShelf, PreciseCoefficients::makeLowShelf (sampleRate, 60.0, 0.7, preciseGain (1.1)));
    setAndReset (inTrafoHighShelf, Coefficients::makeHighShelf (fs, juce::jmin (10000.0f, limitHz), 0.7f, gain (-1.0f)));
    setAndReset (outTrafoPeak750, Coefficients::makePeakFilter (fs, 750.0f, 0.5f, gain (1.0f)));
    setAndReset (outTrafoHighShelf, Coefficients::makeHighShelf (fs, 1500.0f, 0.5f, gain (1.5f)));
    setAndReset (outTrafoPeak150, PreciseCoefficients::makePeakFilter (sampleRate, 150.0, 0.707, preciseGain (2.0)));

    // The cutoff is set further down, once the Drive value is known.
    driveLowPass.prepare (sampleRate);
    driveLowPass.setResonance (0.707f);

    // The 10 Hz DC blocker runs in double precision: its single-precision coefficients put a
    // pole outside the unit circle at some rates (192 kHz among them), see PreciseBiquadPair.
    setAndReset (dcBlocker, PreciseCoefficients::makeHighPass (sampleRate, 10.0, 0.707));

    // Depth shelves -24..+24 dB and Drive peaks 0..+5 dB
    for (int i = 0; i < 256; ++i)
    {
        // Entry i maps evenly over each range. For Depth, i = 0 gives -24 dB, i = 255 gives +24 dB
        // and i = 128 gives about +0.09 dB. For Drive, i = 51 gives 1 dB. Building them here lets
        // the audio thread swap in an entry picked by coefficientTableIndex instead of designing a
        // filter.
        const auto position = (float) i / 255.0f;
        depthShelfTable[(size_t) i] = PreciseCoefficients::makeLowShelf (sampleRate, 90.0, 0.707, preciseGain ((double) i / 255.0 * 48.0 - 24.0));
        drivePeakTable[(size_t) i] = Coefficients::makePeakFilter (fs, 1500.0f, 0.707f, gain (position * 5.0f));
    }

    // Detail, for the channels that will be processed
    detailChannels = juce::jlimit (1, 2, numOutputChannels);
    detailBoostState[0] = detailBoostState[1] = 0.0f;
    // A 90 ms time constant for the Detail boost's rise.
    detailRiseCoeff = std::exp (-1.0f / (0.09f * fs));
    // These are slew limits per sample; at 48 kHz, 24 dB/s is 0.0005 dB per sample.
    detailRiseLimitDb = 24.0f / fs;   // dB per sample: 24 dB/s up
    detailFallLimitDb = 96.0f / fs;   // 96 dB/s down
    updateDetailFallCoefficient (param (rawRelease));

    // Release floors and the vintage gain smoothing
    releaseFloorFast = std::exp (-1.0f / (0.01f * fs));
    releaseFloorSlow = std::exp (-1.0f / (0.012f * fs));
    vintageGainFast = std::exp (-1.0f / (0.00015f * fs));
    vintageGainSlow = std::exp (-1.0f / (0.0025f * fs));

    // Modes
    vintageActive = pendingVintage = paramOn (rawVintage);
    limiterMode = pendingLimiterMode = (int) param (rawSafeLimiterMode);
    allActive = pendingAll = param (rawRatio) > 50.0f;
    modeFadeState = ModeFadeState::Idle;

    // Smoothers
    const auto rampSamples = (int) std::floor (0.023f * fs);
    const auto drive = clamp01 (param (rawDrive));
    limiterReleaseCoeff = limiterReleaseCoefficient (limiterMode, fs);

    // The start helper sets a ramp length (-1 means the default) and jumps straight to the value,
    // so no ramp runs from an old value after prepare.
    const auto start = [rampSamples] (Smoother& s, float value, int ramp = -1)
    {
        s.reset (ramp < 0 ? rampSamples : ramp);
        s.setCurrentAndTargetValue (value);
    };

    start (shapeSmoother, clamp01 (param (rawReleaseShape)));
    start (inGainSmoother, gain (param (rawInGain)));
    start (outGainSmoother, gain (param (rawOutGain)));
    start (inTrafoFade, paramOn (rawInTrafo) ? 1.0f : 0.0f);
    start (outTrafoFade, paramOn (rawOutTrafo) ? 1.0f : 0.0f);
    start (vintageFade, vintageActive ? 1.0f : 0.0f);
    start (driveSmoother, drive);
    start (driveFilterSmoother, drive);
    start (mixSmoother, clamp01 (param (rawMix)));
    start (linkSmoother, paramOn (rawDualMono) ? 0.0f : 1.0f);
    start (scHpfFade, hpfIndex >= 1 ? 1.0f : 0.0f);
    start (scLpfFade, lpfIndex <= 190 ? 1.0f : 0.0f);
    // Only the ramp length is set here; processChunk() gives Detail and Depth their targets.
    detailSmoother.reset (rampSamples);
    depthSmoother.reset (rampSamples);
    // The ALL make-up gain starts at unity with a 50 ms ramp. In ALL mode, processChunk() then
    // ramps it up to about 1.549 over the first chunks.
    start (allMakeupSmoother, 1.0f, (int) std::floor (0.05f * fs));
    start (attackSmoother, param (rawAttack));
    start (releaseSmoother, param (rawRelease));
    start (ratioSmoother, param (rawRatio));
    // The mode fade starts fully in, with a 20 ms ramp for switches.
    start (modeFade, 1.0f, (int) std::floor (0.02f * fs));
    // A bypass fade value of 0 means wet out (bypassed) and 1 means wet in.
    start (bypassFade, paramOn (rawBypass) ? 0.0f : 1.0f);
    start (limiterFade, limiterMode != 0 ? 1.0f : 0.0f);
    start (limiterReleaseSmoother, limiterReleaseCoeff);

    // Drive filters and the Depth shelf from the current settings.
    driveLowPassHz = driveLowPassCutoff (drive, fs);
    driveLowPass.setCutoffFrequency (driveLowPassHz);

    // Drive 0..1 is scaled to the table's 0..5 dB range, and the Depth parameter uses the table's
    // -24..24 dB range. updateDriveFilters() and updateDepthShelf() use the same mappings.
    driveTableIndex = coefficientTableIndex (drive * 5.0f, 0.0f, 5.0f);
    setAndReset (drivePeak, drivePeakTable[(size_t) driveTableIndex]);
    depthTableIndex = coefficientTableIndex (param (rawDepth), -24.0f, 24.0f);
    setAndReset (depthShelf, depthShelfTable[(size_t) depthTableIndex]);

    // Random drift: new seed and intervals, targets back to unity, gains kept
    driftRandom.setSeedRandomly();
    // This per-sample factor halves a distance after 0.1 * fs samples, which is 4800 at 48 kHz.
    driftSmoothing = std::pow (0.5f, 1.0f / (0.1f * fs)); // 100 ms half-life

    for (int c = 0; c < 2; ++c)
    {
        const auto r = driftRandom.nextFloat();
        // r lies in [0, 1), so each channel redraws its drift targets every 0.8 to 2.4 seconds
        // (38400 to 115200 samples at 48 kHz), and never less than every sample.
        driftInterval[c] = driftCountdown[c] = juce::jmax (1, juce::roundToInt ((0.8f + 1.6f * r) * fs));

        for (auto& stage : driftTargets)
            stage[c] = 1.0f;
    }

    // Safe limiter
    limiterGains.assign ((size_t) juce::jmax (0, numOutputChannels), 1.0f);
    limiterLinkedGain = 1.0f;

    // Vintage harmonics low-pass (Butterworth)
    setAndReset (vintageHarmonicLpf, Coefficients::makeLowPass (fs, juce::jmin (4500.0f, limitHz)));
    vintageGainDb[0] = vintageGainDb[1] = 0.0f;

    // Work buffers (setSize and resize leave buffers of the same size alone)
    const auto length = juce::jmax (samplesPerBlock, minimumWorkBufferLength);
    dryBuffer.setSize (juce::jmax (0, numOutputChannels), length, false, false, true);

    linkPerSample.resize ((size_t) length);
}

//==============================================================================
void CompressorEngine::process (juce::AudioBuffer<float>& buffer) noexcept
{
    // Denormal flushing lasts for the whole call, so it covers every chunk.
    const juce::ScopedNoDenormals noDenormals;

    const auto n = buffer.getNumSamples();
    const auto c = buffer.getNumChannels();
    // Before prepare() the buffers are empty, so cap is 0 and the call returns with the audio
    // untouched.
    const auto cap = juce::jmin ((int) linkPerSample.size(), dryBuffer.getNumSamples());

    if (n <= 0 || c <= 0 || cap <= 0)
        return;

    // This is the usual case: the whole host block is one chunk.
    if (n <= cap)
    {
        processChunk (buffer);
        return;
    }

    for (int start = 0; start < n; start += cap)
    {
        // The chunk refers to the host's channel memory from offset start, so nothing is copied.
        // For example, n = 150000 with cap 65536 gives chunks of 65536, 65536 and 18928 samples,
        // and each chunk reads the parameters again.
        juce::AudioBuffer<float> chunk (buffer.getArrayOfWritePointers(), c, start, juce::jmin (cap, n - start));
        processChunk (chunk);
    }
}

//==============================================================================
void CompressorEngine::processChunk (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto n = buffer.getNumSamples();
    // Channels 0 and 1 at most, and never more than the dry buffer was prepared for.
    const auto numChannels = juce::jmin (buffer.getNumChannels(), 2, dryBuffer.getNumChannels());

    if (numChannels <= 0)
        return;

    // 1. Per-channel Detail state follows the channel count.
    if (numChannels != detailChannels)
    {
        // A boost slewed for another channel layout is dropped rather than carried over.
        detailChannels = numChannels;
        detailBoostState[0] = detailBoostState[1] = 0.0f;
    }

    // 2. One read of every parameter and developer setting.
    const auto vintageRequest = paramOn (rawVintage);
    const auto bypass = paramOn (rawBypass);
    const auto dualMono = paramOn (rawDualMono);
    const auto hpfIndex = juce::jlimit (0, hpfScMaxIndex, juce::roundToInt (param (rawHpfSc)));
    // A frequency of 0 Hz marks a switched-off sidechain filter: HPF index 0 or LPF index above
    // 190.
    const auto hpfHz = hpfIndex < 1 ? 0.0f : (float) hpfScIndexToHz (hpfIndex);
    const auto lpfIndex = juce::jlimit (0, lpfScOffIndex, juce::roundToInt (param (rawLpfSc)));
    const auto lpfHz = lpfIndex > 190 ? 0.0f : lpfScIndexToHz (lpfIndex);
    const auto inTrafoOn = paramOn (rawInTrafo);
    const auto outTrafoOn = paramOn (rawOutTrafo);
    const auto limiterRequest = (int) param (rawSafeLimiterMode);
    const auto analogOn = io.devV3->load();
    const auto inGainDb = param (rawInGain);
    const auto outGainDb = param (rawOutGain);
    const auto devSpeed = developerAmount (io.devSpeedPercent);
    const auto devTail = developerAmount (io.devTailPercent);
    const auto devDc = developerAmount (io.devDcPercent);
    const auto driveRaw = param (rawDrive);
    const auto releaseShape = param (rawReleaseShape);
    const auto mixRaw = param (rawMix);
    const auto ratioRaw = param (rawRatio);
    const auto allRequest = ratioRaw > 50.0f;
    const auto devOn = releaseShape < 0.5f;

    // 3. Attack, release and ratio move once per chunk.
    attackSmoother.setTargetValue (param (rawAttack));
    releaseSmoother.setTargetValue (param (rawRelease));
    ratioSmoother.setTargetValue (ratioRaw);
    // Each smoother moves by the chunk's length, and its value after that step serves the whole
    // chunk.
    const auto attackMs = attackSmoother.skip (n);
    const auto releaseMs = releaseSmoother.skip (n);
    const auto smoothedRatio = ratioSmoother.skip (n);

    // 4. Mode changes fade the wet signal out and back in.
    runModeSwitch (vintageRequest, limiterRequest, allRequest);

    // 5.
    bypassFade.setTargetValue (bypass ? 0.0f : 1.0f);

    // 6. The dry copy for the mix (process() keeps n within the work buffers).
    for (int c = 0; c < numChannels; ++c)
        dryBuffer.copyFrom (c, 0, buffer, c, 0, n);

    // 7. Smoother targets
    inGainSmoother.setTargetValue (decibelsToGain (inGainDb));
    outGainSmoother.setTargetValue (decibelsToGain (outGainDb));
    inTrafoFade.setTargetValue (inTrafoOn ? 1.0f : 0.0f);
    outTrafoFade.setTargetValue (outTrafoOn ? 1.0f : 0.0f);
    // The vintage fade follows the active mode, not the request, so vintage fades only once
    // runModeSwitch() has swapped the modes.
    vintageFade.setTargetValue (vintageActive ? 1.0f : 0.0f);
    driveSmoother.setTargetValue (clamp01 (driveRaw));
    driveFilterSmoother.setTargetValue (clamp01 (driveRaw));
    mixSmoother.setTargetValue (clamp01 (mixRaw));
    scHpfFade.setTargetValue (hpfIndex >= 1 ? 1.0f : 0.0f);
    scLpfFade.setTargetValue (lpfIndex <= 190 ? 1.0f : 0.0f);
    linkSmoother.setTargetValue (dualMono ? 0.0f : 1.0f);
    shapeSmoother.setTargetValue (clamp01 (releaseShape));

    // 8. Sidechain coefficients, remade only when a frequency moves.
    updateSidechainCoefficients (hpfIndex, hpfHz, lpfIndex, lpfHz);

    // 9. Detail and Depth
    detailSmoother.setTargetValue (param (rawDetail));
    depthSmoother.setTargetValue (param (rawDepth));
    // The Depth coefficients change only when the chunk-end value lands on another table entry.
    // Filter state is kept, so there is no reset click.
    updateDepthShelf (depthSmoother.skip (n));

    // 10. ALL make-up gain
    allMakeupSmoother.setTargetValue (allActive ? allMakeupGain : 1.0f);

    Chunk chunk;
    chunk.numSamples = n;
    chunk.numChannels = numChannels;
    chunk.analogOn = analogOn;
    chunk.allMakeup = allMakeupSmoother.skip (n);

    // 11. Chunk coefficients
    auto& env = chunk.envelope;
    // The floor is 20 microseconds. Vintage triples the attack time, and ALL mode then scales it
    // by 0.6: for example, 10 ms becomes 30 ms, and 18 ms in ALL.
    const auto attackSeconds = juce::jmax (0.00002f, attackMs / 1000.0f * (vintageActive ? 3.0f : 1.0f));
    env.sampleRate = fs;
    env.vintage = vintageActive;
    env.attackCoeff = std::exp (-1.0f / ((allActive ? 0.6f : 1.0f) * attackSeconds * fs));
    env.fastAttackCoeff = std::exp (-1.0f / (juce::jmax (0.00002f, 0.4f * attackSeconds) * fs));
    // Release is never shorter than 20 ms, however low the parameter.
    env.releaseSeconds = juce::jmax (0.02f, releaseMs / 1000.0f);
    env.releaseCoeff = std::exp (-1.0f / (env.releaseSeconds * fs));
    env.releaseMs = releaseMs;
    env.floorFast = releaseFloorFast;
    env.floorSlow = releaseFloorSlow;
    env.devOn = devOn;
    env.devSpeed = devSpeed;
    env.devTail = devTail;
    env.devDc = devDc;
    setModernLinkedReleaseConstants (env);
    // ALL mode overrides the threshold and ratio with the fixed ALL values.
    chunk.thresholdDb = allActive ? allThresholdDb : modernThresholdDb;
    env.thresholdGain = decibelsToGain (chunk.thresholdDb);
    chunk.ratio = allActive ? allRatio : smoothedRatio;
    updateDetailFallCoefficient (releaseMs);

    // 12. Link values
    chunk.linkValue = linkSmoother.getCurrentValue();
    // Per-sample link values exist only in stereo while the link is ramping. process() keeps n
    // within linkPerSample. Otherwise skip() keeps the smoother in step with the audio.
    chunk.linkMoving = numChannels >= 2 && linkSmoother.isSmoothing();

    if (chunk.linkMoving)
        for (int i = 0; i < n; ++i)
            linkPerSample[(size_t) i] = linkSmoother.getNextValue();
    else
        linkSmoother.skip (n);

    // 13.
    advanceDriftCountdowns (n);

    // 14. Drive filters and the colour stage's chunk values
    updateDriveFilters (driveFilterSmoother.skip (n));

    const auto driveAmount = clamp01 (driveRaw);
    // Up to Drive 0.5 the curve stays at 0.5; it then rises linearly to 1.25 at Drive 1, so Drive
    // 0.75 gives 0.875. In the colour stage, a curve of 1.25 gives a shaper gain of 8.5 at Drive
    // 1.
    chunk.driveCurve = driveAmount < 0.5f ? 0.5f : juce::jmap (driveAmount, 0.5f, 1.0f, 0.5f, 1.25f);
    // Only in ALL mode and with more than 10 dB of input gain does the factor drop, by 1/60 per
    // dB. At 22 dB it is 0.8, and it stops at 0.35 from 49 dB up. The colour stage scales its ALL
    // saturator drives by it.
    chunk.allInputFactor = allActive && inGainDb > 10.0f ? juce::jlimit (0.35f, 1.0f, 1.0f - (inGainDb - 10.0f) / 60.0f)
                                                        : 1.0f;

    // 15. Chunk values and moving flags
    env.shapeMoving = shapeSmoother.isSmoothing();
    chunk.shape = shapeMorph (shapeSmoother.getCurrentValue());
    chunk.drive.read (driveSmoother);
    chunk.inGain.read (inGainSmoother);
    chunk.outGain.read (outGainSmoother);
    chunk.inTrafo.read (inTrafoFade);
    chunk.outTrafo.read (outTrafoFade);
    chunk.vintage.read (vintageFade);
    chunk.scHpf.read (scHpfFade);
    chunk.scLpf.read (scLpfFade);
    chunk.mix.read (mixSmoother);
    chunk.bypass.read (bypassFade);
    chunk.modeFade.read (modeFade);
    chunk.detail.read (detailSmoother);
    // detailBoostDb gives 0 for any Detail of 0.000001 dB or less, and a slewed boost of 0
    // then stays 0.
    chunk.detailIdle = ! chunk.detail.moving && chunk.detail.value <= 0.000001f
                    && juce::exactlyEqual (detailBoostState[0], 0.0f) && juce::exactlyEqual (detailBoostState[1], 0.0f);
    // Full Drive takes 4 dB off the Drive path, and a full vintage fade takes 5 dB off the output.
    chunk.driveComp = decibelsToGain (-4.0f * chunk.drive.value);
    chunk.vintageComp = decibelsToGain (-5.0f * chunk.vintage.value);
    chunk.linkedLaw = vintageReleaseLaw (chunk.shape, true, true, env);
    chunk.channelLaw = vintageReleaseLaw (chunk.shape, false, numChannels < 2, env);

    // 16. The sample loop
    auto* const* channels = buffer.getArrayOfWritePointers();

    // The sample loop is instantiated separately for stereo and mono.
    if (numChannels >= 2)
        runSampleLoop<true> (chunk, channels);
    else
        runSampleLoop<false> (chunk, channels);

    // 17. Limiter, meters, mix (the sample loop ends with the DC blocker)
    finishChunk (chunk, channels);
}

//==============================================================================
void CompressorEngine::runModeSwitch (bool vintageRequest, int limiterRequest, bool allRequest) noexcept
{
    // The fade-out counts as done once the mode fade is at or below 0.0001, so the swap happens
    // while the wet signal is silent.
    if (modeFadeState == ModeFadeState::FadingOut && modeFade.getCurrentValue() <= 0.0001f)
    {
        // The wet signal is out: the new modes take over with fresh dynamics.
        vintageActive = pendingVintage;
        allActive = pendingAll;

        if (pendingLimiterMode != limiterMode)
        {
            // Limiter state, release and fade change only when the limiter mode itself changes;
            // vintage and ALL switches leave them alone.
            limiterMode = pendingLimiterMode;
            resetLimiterState();
            limiterReleaseCoeff = limiterReleaseCoefficient (limiterMode, fs);
            limiterFade.setTargetValue (limiterMode != 0 ? 1.0f : 0.0f);
            limiterReleaseSmoother.setTargetValue (limiterReleaseCoeff);
        }

        vintageGainDb[0] = vintageGainDb[1] = 0.0f;
        feedbackGains[0] = feedbackGains[1] = 1.0f;
        detailBoostState[0] = detailBoostState[1] = 0.0f;
        linkedEnvelope = 0.0f;
        channelEnvelopes[0] = channelEnvelopes[1] = 0.0f;

        modeFade.setTargetValue (1.0f);
        modeFadeState = ModeFadeState::FadingIn;
    }
    else if (modeFadeState == ModeFadeState::FadingIn && modeFade.getCurrentValue() >= 0.9999f)
    {
        modeFadeState = ModeFadeState::Idle;
    }

    // A request that arrives while fading out only replaces the pending modes.
    if (vintageRequest != vintageActive || limiterRequest != limiterMode || allRequest != allActive)
    {
        pendingVintage = vintageRequest;
        pendingLimiterMode = limiterRequest;
        pendingAll = allRequest;

        if (modeFadeState != ModeFadeState::FadingOut)
        {
            modeFadeState = ModeFadeState::FadingOut;
            modeFade.setTargetValue (0.0f);
        }
    }
}

void CompressorEngine::updateDetailFallCoefficient (float releaseMs) noexcept
{
    // The Detail fall time is 2.5 times the release, with a 120 ms floor. A 100 ms release gives
    // 250 ms, and a 20 ms release gives 120 ms.
    detailFallCoeff = std::exp (-1.0f / (juce::jmax (120.0f, 2.5f * releaseMs) / 1000.0f * fs));
}

void CompressorEngine::setSidechainHighPass (float hz)
{
    // The high-pass uses a Q of 0.5 in double precision. The 1 Hz rate floor keeps a call made
    // before prepare() from designing at rate 0. Filter state is left as it is.
    const auto coefficients = PreciseCoefficients::makeHighPass (juce::jmax (1.0, sampleRate), (double) hz, 0.5);
    linkedScHpf.setCoefficients (coefficients);
    channelScHpf.setCoefficients (coefficients);
    lastScHpfHz = hz;
}

void CompressorEngine::setSidechainLowPass (float hz)
{
    // The low-pass uses a Q of 1 in single precision, with the same rate floor.
    const auto coefficients = Coefficients::makeLowPass (juce::jmax (1.0f, fs), hz, 1.0f);
    linkedScLpf.setCoefficients (coefficients);
    channelScLpf.setCoefficients (coefficients);
    lastScLpfHz = hz;
}

void CompressorEngine::updateSidechainCoefficients (int hpfIndex, float hpfHz, int lpfIndex, float lpfHz)
{
    // A switched-off filter keeps its coefficients; its fade takes it out of the detector.
    if (hpfIndex > 0 && (std::abs (hpfHz - lastScHpfHz) > 0.25f || lastScHpfHz <= 0.0f))
        setSidechainHighPass (hpfHz);

    if (lpfIndex < lpfScOffIndex)
    {
        const auto fsc = juce::jmax (1.0f, fs);
        // The cutoff is held between 20 Hz and 0.45 fs, which is 21.6 kHz at 48 kHz.
        const auto hz = juce::jlimit (20.0f, 0.45f * fsc, lpfHz);

        if (std::abs (hz - lastScLpfHz) > 0.25f || lastScLpfHz <= 0.0f)
            setSidechainLowPass (hz);
    }
}

void CompressorEngine::updateDepthShelf (float depthDb) noexcept
{
    const auto index = coefficientTableIndex (depthDb, -24.0f, 24.0f);

    if (index != depthTableIndex)
    {
        depthTableIndex = index;
        depthShelf.setCoefficients (depthShelfTable[(size_t) index]);
    }
}

void CompressorEngine::updateDriveFilters (float drive) noexcept
{
    // The comparison is exact because the cutoff is a pure function of Drive: a steady Drive gives
    // the same float and skips the redesign.
    const auto cutoff = driveLowPassCutoff (drive, fs);

    if (! juce::exactlyEqual (cutoff, driveLowPassHz))
    {
        driveLowPassHz = cutoff;
        driveLowPass.setCutoffFrequency (cutoff);
    }

    // This uses the same 0..5 dB mapping as prepare(), so the index matches the entry designed
    // there.
    const auto index = coefficientTableIndex (juce::jmap (drive, 0.0f, 1.0f, 0.0f, 5.0f), 0.0f, 5.0f);

    if (index != driveTableIndex)
    {
        driveTableIndex = index;
        drivePeak.setCoefficients (drivePeakTable[(size_t) index]);
    }
}

//==============================================================================
float CompressorEngine::driftGainDb (float rangeDb) noexcept
{
    // r lies in [0, 1), so the gain spans -range/2 to +range/2 dB; a range of 0.02 gives -0.01 to
    // +0.01 dB.
    const auto r = driftRandom.nextFloat();
    return decibelsToGain (r * rangeDb - rangeDb / 2.0f);
}

void CompressorEngine::advanceDriftCountdowns (int numSamples) noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        driftCountdown[c] -= numSamples;

        if (driftCountdown[c] <= 0)
        {
            // The interval is added to the countdown rather than assigned, so time past zero
            // counts toward the next interval. A chunk longer than the interval still draws only
            // once.
            driftCountdown[c] += driftInterval[c];

            // Stages 0 to 3 get ±0.01 dB. The colour stage reads stage 3 before the output
            // transformer and stage 1 with the output gains.
            for (int stage = 0; stage < 4; ++stage)
                driftTargets[stage][c] = driftGainDb (0.02f);   // +-0.01 dB

            driftTargets[4][c] = driftGainDb (0.04f);           // +-0.02 dB on the gain computer
        }
    }
}

void CompressorEngine::resetLimiterState() noexcept
{
    // This puts every per-channel gain and the linked gain back at unity, with no limiting in
    // progress.
    std::fill (limiterGains.begin(), limiterGains.end(), 1.0f);
    limiterLinkedGain = 1.0f;
}

//==============================================================================
CompressorEngine::Inspection CompressorEngine::inspect() const
{
    // This copies state for inspection. It allocates strings and vector entries, so it belongs off
    // the audio thread.
    Inspection s;
    s.workBufferLength = juce::jmin ((int) linkPerSample.size(), dryBuffer.getNumSamples());
    s.depthTableIndex = depthTableIndex;
    s.driveTableIndex = driveTableIndex;
    s.driveLowPassHz = driveLowPassHz;
    s.lastScHpfHz = lastScHpfHz;
    s.lastScLpfHz = lastScLpfHz;
    s.limiterReleaseCoeff = limiterReleaseCoeff;
    s.limiterFadeValue = limiterFade.getCurrentValue();
    s.limiterMode = limiterMode;
    s.vintageActive = vintageActive;
    s.modeFadeState = modeFadeState;
    s.modeFadeValue = modeFade.getCurrentValue();
    s.driftSmoothing = driftSmoothing;

    for (int c = 0; c < 2; ++c)
    {
        s.driftInterval[c] = driftInterval[c];
        s.lfoPhases[c] = lfoPhases[c];
    }

    const auto add = [&s] (const juce::String& name, const auto& filter)
    {
        // The flag records whether a section runs in double precision; decay_t strips the
        // reference and const before the comparison.
        s.sections.push_back ({ name, filter.denominator(), std::is_same_v<std::decay_t<decltype (filter)>, PreciseBiquadPair> });
    };

    add ("sidechain high-pass (linked)", linkedScHpf);
    add ("sidechain high-pass", channelScHpf);
    add ("sidechain low-pass (linked)", linkedScLpf);
    add ("sidechain low-pass", channelScLpf);
    add ("input transformer low shelf", inTrafoLowShelf);
    add ("input transformer high shelf", inTrafoHighShelf);
    add ("output transformer 150 Hz peak", outTrafoPeak150);
    add ("output transformer 750 Hz peak", outTrafoPeak750);
    add ("output transformer high shelf", outTrafoHighShelf);
    add ("voicing low shelf", voicingLowShelf);
    add ("voicing high shelf", voicingHighShelf);
    add ("Drive peak", drivePeak);
    add ("Depth shelf", depthShelf);
    add ("vintage harmonics low-pass", vintageHarmonicLpf);
    add ("DC blocker", dcBlocker);
    add ("Drive low-pass", driveLowPass);

    // Before prepare() the tables hold null entries and the loop adds nothing. prepare() fills
    // both tables at every index together, so the Drive entry at i exists whenever the Depth entry
    // does. Each entry is loaded into a temporary pair only to read its denominator.
    for (size_t i = 0; i < depthShelfTable.size() && depthShelfTable[i] != nullptr; ++i)
    {
        PreciseBiquadPair depthEntry;
        depthEntry.setCoefficients (depthShelfTable[i]);
        add ("Depth shelf table entry " + juce::String (i), depthEntry);

        BiquadPair driveEntry;
        driveEntry.setCoefficients (drivePeakTable[i]);
        add ("Drive peak table entry " + juce::String (i), driveEntry);
    }

    return s;
}

} // namespace tarno
