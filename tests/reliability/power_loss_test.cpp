// The game killed at any moment of a save, over and over: "puzzles.dat" is
// always the old or the new file, whole, and whatever a kill leaves beside it
// does not disturb the next start or the next save.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdio>

#include "puzzle_file_fixture.h"

TEST(PowerLoss, EveryKillDuringSavesLeavesTheOldOrTheNewFileWhole)
{
    constexpr int kills = 1000;
    ScratchDir dir;
    const std::string path = dir.file("puzzles.dat");
    const std::string leftOver = path + ".new";

    // Two record sets that differ in every byte, so any mix of them shows.
    Bytes sets[2] = {noiseFile(31), noiseFile(31)};
    for (unsigned char& b : sets[1])
        b = static_cast<unsigned char>(~b);
    writeBytes(path, sets[0]);
    const auto loaded = loadCollection(path);
    PuzzleCollection& collection = loaded->collection;

    auto saveSet = [&](int which) {
        std::memcpy(static_cast<void*>(collection.records), sets[which].data(), puzzleFileSize);
        saveCollection(collection);
    };

    // Kills are spread over about one and a half saves, so they fall before,
    // inside and between them; the measure only shapes the delays, nothing is
    // judged by it.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i)
        saveSet(i % 2);
    const auto saveMicros = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start).count() / 20;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<long> delay(0, saveMicros * 3 / 2 + 50);

    // Nothing is allocated inside the loop: the sanitizer build keeps freed
    // blocks, and every fork would copy them again.
    const auto next = loadCollection(path);
    auto setOnFile = [&] { // what the next start reads: 0, 1, or -1 for anything else
        initCollection(next->collection, next->fileName);
        const void* read = next->collection.records;
        return std::memcmp(read, sets[0].data(), puzzleFileSize) == 0 ? 0
             : std::memcmp(read, sets[1].data(), puzzleFileSize) == 0 ? 1 : -1;
    };
    int current = setOnFile(), changed = 0, leftOvers = 0;
    for (int k = 0; k < kills; ++k) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 1;; ++i)
                saveSet((current + i) % 2);
        }
        usleep(static_cast<useconds_t>(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << k;

        // The next start reads what the kill left, whatever lies beside it.
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0) << "kill " << k;
        ASSERT_EQ(static_cast<size_t>(st.st_size), puzzleFileSize) << "kill " << k;
        const int found = setOnFile();
        ASSERT_NE(found, -1) << "kill " << k << ": neither the old nor the new file";
        changed += found != current;
        leftOvers += fileExists(leftOver);
        current = found;
    }

    // And the next save replaces a left-over new file.
    saveSet(1 - current);
    EXPECT_TRUE(readBytes(path) == bytesOf(collection));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"puzzles.dat"});

    std::printf("kills survived: %d (file changed by %d of them, a new file left by %d; one save %ld us)\n",
                kills, changed, leftOvers, static_cast<long>(saveMicros));
    RecordProperty("kills", kills);
    RecordProperty("changed", changed);
    RecordProperty("leftOvers", leftOvers);
}
