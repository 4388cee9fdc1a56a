// The write-behind store against a plain model of filing one word at a time: words added, queued
// and harvested, look-ups and flushes, in one or two stores on one folder, and the user's own
// changes between them. After every step the letter files hold exactly what filing, one at a time,
// the words that reached them gives, and every word reported stored is among them.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "WordModel.h"
#include "engine/DictionaryStore.h"
#include "engine/Harvest.h"
#include "engine/HarvestOptions.h"
#include "engine/HarvestProgress.h"
#include "engine/LetterLines.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using verbilon::DictionaryStore;

// The store writes a letter's queued words once they pass this many bytes.
constexpr std::size_t PendingBound = std::size_t{128} << 10;
constexpr char Mark = '\x1A';

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// No letter file's name holds a control character: a word that begins with one is not stored.
bool refused(char letter) {
    return static_cast<unsigned char>(letter) < 0x20;
}

// The letter files, by the byte that names each.
struct Folder {
    std::map<char, std::string> files;

    // A word goes to the file of its letter's capital form, else of its small form, else to a new
    // file named by the letter as given. Before it goes in, an end-of-file mark among the file's
    // last 128 bytes cuts the file at the first such mark, and NULs at the file's end, before and
    // after that cut, are cut.
    void file(const std::vector<std::string>& words) {
        const char letter = words.front().front();
        if (refused(letter)) {
            return;
        }
        const char name = files.contains(upper(letter))   ? upper(letter)
                          : files.contains(lower(letter)) ? lower(letter)
                                                          : letter;
        std::string& bytes = files[name];
        const auto cutNuls = [&bytes] {
            const std::size_t text = bytes.find_last_not_of('\0');
            bytes.resize(text == std::string::npos ? 0 : text + 1);
        };
        for (const std::string& word : words) {
            cutNuls();
            const std::size_t from = bytes.size() - std::min<std::size_t>(bytes.size(), 128);
            const std::size_t mark = bytes.find(Mark, from);
            if (mark != std::string::npos) {
                bytes.resize(mark);
                cutNuls();
            }
            bytes += word;
            bytes += "\r\n";
        }
    }
};

// What a store holds queued: the words of each letter (its two forms together), written when
// they pass the bound or the store flushes.
struct Queue {
    struct Slot {
        char key = 0;
        std::vector<std::string> words;
        std::size_t bytes = 0;
    };
    std::vector<Slot> slots;

    void add(Folder& folder, const std::string& word) {
        const char key = upper(word.front());
        auto slot =
            std::find_if(slots.begin(), slots.end(), [key](const Slot& s) { return s.key == key; });
        if (slot == slots.end()) {
            slot = slots.insert(slots.end(), Slot{key, {}, 0});
        }
        // A letter's lines are written before one that would pass the bound; a line longer than
        // the bound is written at once.
        if (slot->bytes + word.size() + 2 > PendingBound && !slot->words.empty()) {
            folder.file(slot->words);
            slot->words.clear();
            slot->bytes = 0;
        }
        if (word.size() + 2 > PendingBound) {
            folder.file({word});
            return;
        }
        slot->words.push_back(word);
        slot->bytes += word.size() + 2;
    }
    void flush(Folder& folder) {
        for (const Slot& slot : slots) {
            if (!slot.words.empty()) {
                folder.file(slot.words);
            }
        }
        slots.clear();
    }
};

std::map<char, std::string> onDisk(const fs::path& folder, bool& notes) {
    std::map<char, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".")) {
            notes = true;
            continue;
        }
        check(name.size() == 5 && name.ends_with(".txt") && entry.is_regular_file());
        std::string& bytes = files[name.front()];
        bytes.resize(entry.file_size());
        std::ifstream(entry.path(), std::ios::binary)
            .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    return files;
}

void writeFile(const fs::path& path, const std::string& bytes, bool append) {
    std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    out << bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string words = std::string("abAB1z\x1A\n", 8);
    static const std::string texts = std::string("abAB1z\x1A\n\r \0", 11);
    static const std::array<std::string, 3> wordChars = {"abABz1", std::string("abABz1\x1A", 7),
                                                         "abABz\n"};
    const fs::path base = fuzzmodel::freshFolder();
    const fs::path folder = base / "dict";
    const fs::path input = base / "input.txt";
    fs::create_directory(folder);

    fuzzmodel::Input in(data, size);
    Folder model;
    std::array<Queue, 2> queues;
    std::array<std::unique_ptr<DictionaryStore>, 2> stores;
    for (auto& store : stores) {
        store = std::make_unique<DictionaryStore>(folder);
    }
    verbilon::HarvestProgress progress;
    while (in.more()) {
        const std::uint8_t op = in.byte();
        const std::size_t s = op & 1;
        DictionaryStore& store = *stores[s];
        Queue& queue = queues[s];
        switch ((op >> 1) % 9) {
        case 0: {
            const std::string word = in.text(words, 12);
            queue.flush(model);
            check(store.addLines(std::string_view(word.data(), 1), verbilon::LetterLines(word))
                      .ok() == !refused(word.front()));
            model.file({word});
            break;
        }
        case 1: {
            const std::string word = in.text(words, 12);
            store.queueLine(word.front(), word);
            queue.add(model, word);
            break;
        }
        case 2: {
            // Enough of one word to pass the bound now and then.
            const std::string word = in.text(words, 60);
            const std::size_t times = std::size_t{in.byte()} * 32;
            for (std::size_t i = 0; i < times; ++i) {
                store.queueLine(word.front(), word);
                queue.add(model, word);
            }
            break;
        }
        case 3:
            store.flush();
            queue.flush(model);
            break;
        case 4:
            if (in.byte() & 1) {
                store.flushIfDue(DictionaryStore::Clock::now() + std::chrono::hours(1));
                queue.flush(model);
            } else {
                store.flushIfDue(DictionaryStore::Clock::time_point());
            }
            break;
        case 5: {
            const char letter = words[in.byte() % words.size()];
            store.flush();
            const DictionaryStore::LookUps run(store);
            queue.flush(model);
            const bool exists = store.findLetterFile(std::string_view(&letter, 1)).exists;
            // A file the user named with a control character is never looked at.
            check(exists == (!refused(letter) && (model.files.contains(upper(letter)) ||
                                                  model.files.contains(lower(letter)))));
            break;
        }
        case 6: {
            const std::string text = in.text(texts, 80);
            verbilon::HarvestOptions options;
            options.wordChars = wordChars[in.byte() % wordChars.size()];
            options.lowerCase = in.byte() & 1;
            writeFile(input, text, false);
            verbilon::Harvest harvest(store);
            harvest.setPumpInterval(std::chrono::nanoseconds(0));
            const verbilon::HarvestReport report = harvest.harvestFile(input, options, progress);
            const fuzzmodel::Cut cut = fuzzmodel::inputModel(text, options.wordChars);
            check(report.lines == static_cast<std::int64_t>(cut.lines));
            check(report.words == static_cast<std::int64_t>(cut.words.size()));
            check(report.wordsNotStored ==
                  std::count_if(cut.words.begin(), cut.words.end(),
                                [](const std::string& word) { return refused(word.front()); }));
            if (cut.lines > 0) {
                queue.flush(model);
                for (std::string word : cut.words) {
                    if (options.lowerCase) {
                        std::transform(word.begin(), word.end(), word.begin(), lower);
                    }
                    queue.add(model, word);
                }
                queue.flush(model);
            }
            break;
        }
        case 7:
            // Ended and begun again: what it held is written.
            stores[s].reset();
            queue.flush(model);
            stores[s] = std::make_unique<DictionaryStore>(folder);
            break;
        case 8: {
            // The user's own change: bytes added to a letter file (an unfinished line, end-of-file
            // marks), a new file, or a file removed.
            const char letter = words[in.byte() % (words.size() - 1)];
            const fs::path path = folder / (std::string(1, letter) + ".txt");
            const std::uint8_t how = in.byte() % 3;
            if (how == 2) {
                fs::remove(path);
                model.files.erase(letter);
            } else {
                const std::string bytes = in.text(texts, 40);
                writeFile(path, bytes, how == 0);
                model.files[letter] = (how == 0 ? model.files[letter] : std::string()) + bytes;
            }
            break;
        }
        }
        bool notes = false;
        check(onDisk(folder, notes) == model.files);
    }
    for (std::size_t s = 0; s < stores.size(); ++s) {
        stores[s].reset();
        queues[s].flush(model);
    }
    bool notes = false;
    check(onDisk(folder, notes) == model.files);
    check(!notes);
    fs::remove_all(base);
    return 0;
}
