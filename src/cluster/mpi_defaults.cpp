#include "cluster/mpi_defaults.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#ifndef MATCH_OMPI_SYSCONFDIR
#define MATCH_OMPI_SYSCONFDIR "/etc/openmpi"
#endif

namespace match {
namespace {

const std::vector<McaSetting> kOurs = {{"pml", "ob1"}};

std::string trimmed(const std::string& s) {
    const size_t from = s.find_first_not_of(" \t\r");
    if (from == std::string::npos) return {};
    return s.substr(from, s.find_last_not_of(" \t\r") + 1 - from);
}

std::vector<std::string> split(const std::string& s, char by) {
    std::vector<std::string> parts;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, by);) {
        if (!trimmed(part).empty()) parts.push_back(trimmed(part));
    }
    return parts;
}

// The value a parameter file gives `name`, if it gives one: lines of
// "name = value", "#" starting a comment; the last line wins, as in Open MPI.
std::optional<std::string> file_value(const std::string& text, const std::string& name) {
    std::optional<std::string> value;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) {
        line = trimmed(line.substr(0, line.find('#')));
        const size_t eq = line.find('=');
        if (eq != std::string::npos && trimmed(line.substr(0, eq)) == name) {
            value = trimmed(line.substr(eq + 1));
        }
    }
    return value;
}

// Whether a choice already made for a setting allows ours.
bool allows(const std::string& chosen, const std::string& ours) {
    if (chosen.empty() || chosen[0] != '^') return false;
    for (const std::string& excluded : split(chosen.substr(1), ',')) {
        if (excluded == ours) return false;
    }
    return true;
}

// The parameter files Open MPI reads: the user's and the system's, or the
// list the user gave instead.
std::vector<std::string> parameter_files(const McaSources& sources) {
    if (auto list = sources.env("OMPI_MCA_mca_base_param_files")) return split(*list, ':');
    std::vector<std::string> files;
    if (auto home = sources.env("HOME")) files.push_back(*home + "/.openmpi/mca-params.conf");
    const std::string sysconf = sources.env("OPAL_SYSCONFDIR").value_or(sources.sysconfdir);
    files.push_back(sysconf + "/openmpi-mca-params.conf");
    return files;
}

}  // namespace

std::vector<McaSetting> mca_defaults_to_set(const McaSources& sources) {
    // Tuning files given to mpirun (--am, --tune): the user's, unread here.
    if (sources.env("OMPI_MCA_mca_base_param_file_prefix") ||
        sources.env("OMPI_MCA_mca_base_envar_file_prefix")) {
        return {};
    }
    std::vector<std::string> texts;
    for (const std::string& path : parameter_files(sources)) {
        if (auto text = sources.file(path)) texts.push_back(std::move(*text));
    }
    std::vector<McaSetting> to_set;
    for (const McaSetting& ours : kOurs) {
        if (sources.env("OMPI_MCA_" + ours.name)) continue;
        // The first file that names the setting decides it, as in Open MPI.
        std::optional<std::string> chosen;
        for (size_t f = 0; f < texts.size() && !chosen; ++f)
            chosen = file_value(texts[f], ours.name);
        if (!chosen || allows(*chosen, ours.value)) to_set.push_back(ours);
    }
    return to_set;
}

void set_mca_defaults() {
    McaSources here;
    here.env = [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
    here.file = [](const std::string& path) -> std::optional<std::string> {
        std::ifstream in(path);
        if (!in) return std::nullopt;
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    here.sysconfdir = MATCH_OMPI_SYSCONFDIR;
    for (const McaSetting& s : mca_defaults_to_set(here)) {
        ::setenv(("OMPI_MCA_" + s.name).c_str(), s.value.c_str(), 0);
    }
}

}  // namespace match
