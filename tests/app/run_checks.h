#pragma once
// What must hold at every frame of any run, whoever plays it: the hitman's and the director's
// counters stay within their bounds, a wave never counts more kills than it has gunmen, and the
// scene does not grow from one wave to the next (what a wave leaves behind is cleaned up).
// Faults are collected as lines, so a failing soak says what went wrong and when.
//
// The scene is weighed in the frame before each wave starts, without the gunmen still in it (a
// body lies for its last seconds, a standing gunman keeps one short ready delay running per
// frame): what is left must not grow from the second wave on.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "enemy/EnemyControls.h"
#include "match/MasterScript.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/keep_newest.h"
#include "player/Player1Controls.h"

class RunChecks {
public:
    // What a wave may leave over the second wave's start: the newest bullet holes (at most 64
    // are kept), the loose guns of the last kills and the sequences that make them flash.
    static constexpr size_t kObjectSlack = 100;
    static constexpr size_t kSequenceSlack = 20;

    void afterFrame(platform::Engine& engine) {
        ++frame_;
        // The director is looked up once per level, not every frame: the checks run in long soaks.
        if (!master_) master_ = engine.scene().findObjectOfType<match::MasterScript>(true);
        const match::MasterScript* master = master_.get();
        if (master == nullptr) {
            wavesSeen_ = 0;  // a new level begins with its own baseline
            return;
        }
        within("coins", master->coins, 0, 999);
        within("kills in the wave", master->ENEMIES_KILLED_IN_WAVE, 0, std::max(master->ENEMIES_IN_WAVE, 0));
        within("kills counted for the tally", master->killsMade, 0, std::max(master->ENEMIES_IN_WAVE, 0));
        if (const player::Player1Controls* hitman = master->P1Script.get()) {
            within("ammo", hitman->ammo, 0, 7);
            within("clips", hitman->clips, 0, 2);
            within("actionPoints", hitman->actionPoints, 0, 3);
        }
        if (master->wavesStarted() != wavesSeen_) {
            wavesSeen_ = master->wavesStarted();
            mostWaves_ = std::max(mostWaves_, wavesSeen_);
            waveStarted(wavesSeen_);
        }
        // Taken after the wave check: the counts of the frame before a wave starts are the ones
        // between two waves (the new wave's first gunman may be placed in its very first frame).
        weigh(engine, *master);
    }

    const std::vector<std::string>& faults() const { return faults_; }
    int wavesSeen() const { return wavesSeen_; }
    int mostWavesInOneLevel() const { return mostWaves_; }
    uint64_t frames() const { return frame_; }

private:
    void within(const char* what, int value, int low, int high) {
        if (value >= low && value <= high) return;
        // One line per counter is enough to find the frame; the rest would only repeat it.
        for (const std::string& fault : faults_) {
            if (fault.rfind(what, 0) == 0) return;
        }
        faults_.push_back(std::string(what) + " = " + std::to_string(value) + " outside " + std::to_string(low) + ".." +
                          std::to_string(high) + " at frame " + std::to_string(frame_));
    }

    static size_t hierarchySize(const platform::Object& object) {
        size_t size = 1;
        for (const platform::Object* child : object.children()) size += hierarchySize(*child);
        return size;
    }

    void weigh(platform::Engine& engine, const match::MasterScript& master) {
        // Waves start as the tally or the shop closes, so the scene is weighed while they show.
        if (!master.currencyPanelEnabled && !master.shopPanelEnabled) return;
        size_t setAside = 0;  // objects weighed apart: gunmen and capped marks
        size_t gunmanSequences = 0;
        for (const enemy::EnemyControls* gunman : engine.scene().findObjectsOfType<enemy::EnemyControls>(true)) {
            const platform::Object& root = gunman->object().root();
            setAside += hierarchySize(root);
            gunmanSequences += engine.scheduler().liveSequencesUnder(root);
        }
        // Marks kept to the newest few of their group (bullet holes) are bounded by their limit,
        // not a leak: a run that leaves more of them by a later wave is weighed without them.
        for (const platform::KeepNewest* mark : engine.scene().findObjectsOfType<platform::KeepNewest>(true)) {
            if (mark->object().getComponentInParent<enemy::EnemyControls>() == nullptr) setAside += hierarchySize(mark->object());
        }
        const platform::Scene& scene = engine.scene();
        lastObjects_ = scene.objectCount() - std::min(setAside, scene.objectCount());
        const size_t sequences = engine.scheduler().liveSequences();
        lastSequences_ = sequences - std::min(sequences, gunmanSequences);
    }

    void waveStarted(int wave) {
        const size_t objects = lastObjects_;
        const size_t sequences = lastSequences_;
        if (wave <= 2) {
            // The first wave starts with the level; from the second the scene is in its stride.
            baseObjects_ = objects;
            baseSequences_ = sequences;
            return;
        }
        if (objects > baseObjects_ + kObjectSlack) {
            faults_.push_back("live objects grew from " + std::to_string(baseObjects_) + " to " + std::to_string(objects) +
                              " by wave " + std::to_string(wave));
            baseObjects_ = objects;
        }
        if (sequences > baseSequences_ + kSequenceSlack) {
            faults_.push_back("live sequences grew from " + std::to_string(baseSequences_) + " to " + std::to_string(sequences) +
                              " by wave " + std::to_string(wave));
            baseSequences_ = sequences;
        }
    }

    platform::Ref<match::MasterScript> master_;
    uint64_t frame_ = 0;
    int wavesSeen_ = 0;
    int mostWaves_ = 0;
    size_t lastObjects_ = 0;
    size_t lastSequences_ = 0;
    size_t baseObjects_ = 0;
    size_t baseSequences_ = 0;
    std::vector<std::string> faults_;
};
