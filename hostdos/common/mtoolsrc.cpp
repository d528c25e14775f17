#include "hostdos/common/mtoolsrc.hpp"

#include "hostdos/common/text.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace hostdos {

namespace {

std::vector<std::string> tokens(std::string_view text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c == '=') {
            out.emplace_back("=");
            ++i;
            continue;
        }
        std::string word;
        if (c == '"' || c == '\'') {
            char q = c;
            ++i;
            while (i < text.size() && text[i] != q) word += text[i++];
            ++i;
        } else {
            while (i < text.size() && text[i] != '=' && text[i] != ' ' && text[i] != '\t' &&
                   text[i] != '\r' && text[i] != '\n' && text[i] != '#')
                word += text[i++];
        }
        out.push_back(word);
    }
    return out;
}

}  // namespace

MtoolsDrive parseMtoolsDrive(std::string_view config, char letter) {
    MtoolsDrive result;
    std::vector<std::string> t = tokens(config);
    std::string wanted = lower(std::string(1, letter)) + ":";
    bool inside = false;
    for (size_t i = 0; i < t.size(); ++i) {
        std::string word = lower(t[i]);
        if ((word == "drive" || word == "drive+" || word == "drive-") && i + 1 < t.size()) {
            inside = lower(t[i + 1]) == wanted;
            if (inside) {
                result.defined = true;
                if (word != "drive+") result.file.clear();  // a plain "drive" starts afresh
            }
            ++i;
            continue;
        }
        if (inside && word == "file" && i + 2 < t.size() && t[i + 1] == "=") {
            result.file = t[i + 2];
            i += 2;
        }
    }
    return result;
}

MtoolsDrive findMtoolsDrive(char letter) {
    std::vector<std::string> files;
    if (const char* rc = std::getenv("MTOOLSRC"); rc && *rc) files.emplace_back(rc);
    if (const char* home = std::getenv("HOME"); home && *home) files.push_back(std::string(home) + "/.mtoolsrc");
    files.emplace_back("/etc/mtools.conf");
    for (const std::string& name : files) {
        std::ifstream in(name);
        if (!in) continue;
        std::stringstream text;
        text << in.rdbuf();
        MtoolsDrive d = parseMtoolsDrive(text.str(), letter);
        if (d.defined) return d;
    }
    return {};
}

}  // namespace hostdos
