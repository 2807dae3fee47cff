#pragma once
// The command line of a benchmark program, read before it measures anything or opens a display:
// --help prints the usage line on standard output and ends the program with status 0; an option it
// does not take, an option without its value, a count that is not a whole number or a word too many
// prints the usage line on standard error and ends it with status 2. Taken for a default, such a
// mistake would start a run of minutes (bench_report writes a gigabyte) that nobody asked for.

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace bench {

enum class OptionValue { None, Count, Text };

struct Option {
    const char* name;
    OptionValue value = OptionValue::None;
};

class Options {
public:
    // Ends the program unless argv holds only `options` and at most `maxWords` words that are none.
    Options(int argc, char** argv, const char* usage, std::initializer_list<Option> options, size_t maxWords = 0)
        : m_usage(usage) {
        for (int i = 1; i < argc; ++i) {
            const std::string argument = argv[i];
            if (argument == "--help") {
                std::printf("%s\n", m_usage);
                std::exit(EXIT_SUCCESS);
            }
            if (argument.empty() || argument.front() != '-') {
                if (m_words.size() == maxWords) refuse();
                m_words.push_back(argument);
                continue;
            }
            const Option* option = nullptr;
            for (const Option& o : options)
                if (argument == o.name) option = &o;
            if (!option) refuse();
            std::string value;
            if (option->value != OptionValue::None) {
                if (i + 1 == argc) refuse();
                value = argv[++i];
                if (option->value == OptionValue::Count && !isCount(value)) refuse();
            }
            m_given[argument] = value;
        }
    }

    [[noreturn]] void refuse() const {
        std::fprintf(stderr, "%s\n", m_usage);
        std::exit(kRefusedStatus);
    }

    bool has(const char* name) const { return m_given.count(name) != 0; }

    int count(const char* name, int fallback) const {
        const auto given = m_given.find(name);
        return given == m_given.end() ? fallback : int(std::strtol(given->second.c_str(), nullptr, 10));
    }

    std::string text(const char* name, const std::string& fallback) const {
        const auto given = m_given.find(name);
        return given == m_given.end() ? fallback : given->second;
    }

    // The word at `index` as a count; the program ends as refused when it is missing or none.
    int countWord(size_t index) const {
        if (index >= m_words.size() || !isCount(m_words[index])) refuse();
        return int(std::strtol(m_words[index].c_str(), nullptr, 10));
    }

    const std::vector<std::string>& words() const { return m_words; }

private:
    static constexpr int kRefusedStatus = 2;

    // Digits alone, within an int.
    static bool isCount(const std::string& text) {
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
        errno = 0;
        const long value = std::strtol(text.c_str(), nullptr, 10);
        return errno == 0 && value <= INT_MAX;
    }

    const char* m_usage;
    std::map<std::string, std::string> m_given;
    std::vector<std::string> m_words;
};

}  // namespace bench
