// The Open MPI settings the cluster programs choose for themselves: made only
// where neither the environment nor the parameter file that decides names
// something else, and never over a user's choice.
#include <gtest/gtest.h>

#if __has_include("cluster/mpi_defaults.h")
#include <map>
#include <optional>
#include <string>

#include "cluster/mpi_defaults.h"

namespace match {
namespace {

using Texts = std::map<std::string, std::string>;

// Whether ob1 is chosen, with this environment and these files.
bool chooses_ob1(const Texts& env, const Texts& files) {
    McaSources s;
    const auto look = [](const Texts& in, const std::string& key) -> std::optional<std::string> {
        const auto it = in.find(key);
        if (it == in.end()) return std::nullopt;
        return it->second;
    };
    // Both lookups hold references to this function's locals and arguments, so s must not be used
    // after it returns. A name or path that is not in its map comes back as nullopt, which stands
    // for an unset variable or an absent file.
    s.env = [&](const std::string& name) { return look(env, name); };
    s.file = [&](const std::string& path) { return look(files, path); };
    s.sysconfdir = "/sys.d";
    const std::vector<McaSetting> set = mca_defaults_to_set(s);
    // An empty list means that the defaults leave the user's choice alone. Otherwise the one
    // setting expected is pml = ob1, checked below.
    if (set.empty()) return false;
    EXPECT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].name, "pml");
    EXPECT_EQ(set[0].value, "ob1");
    return true;
}

// These paths have to agree with the sysconfdir given in chooses_ob1 and with the HOME used in the
// cases, or the file contents would never be looked up.
const std::string kSystem = "/sys.d/openmpi-mca-params.conf";
const std::string kUser = "/home/u/.openmpi/mca-params.conf";

TEST(MpiDefaults, ChosenOnlyWhereNothingChoseOtherwise) {
    struct Case {
        const char* what;
        Texts env, files;
        bool chosen;
    };
    const Texts home = {{"HOME", "/home/u"}};
    // An exclusion in a file leaves ob1 open unless it lists ob1 itself: "^ucx" gives true, "^ucx,
    // ob1" gives false. With "pml = cm" followed by "pml = ^ucx" the later line counts, so the
    // result is true. When files are listed in the environment, the system file's "^ucx" no longer
    // matters and "cm" in /b.conf decides. The tuning file t.conf has no contents here: naming one
    // is already enough to hold the default back.
    const Case cases[] = {
        {"nothing set, no files", home, {}, true},
        {"system file excludes another layer", home, {{kSystem, "btl = ^tcp\npml = ^ucx\n"}}, true},
        {"system file excludes ob1", home, {{kSystem, "pml = ^ucx, ob1"}}, false},
        {"system file names a layer", home, {{kSystem, "pml=cm"}}, false},
        {"commented out", home, {{kSystem, "# pml = cm\npml_x = cm"}}, true},
        {"last line of a file wins", home, {{kSystem, "pml = cm\npml = ^ucx"}}, true},
        {"user file before system file", home, {{kUser, "pml = ^cm"}, {kSystem, "pml = cm"}}, true},
        {"user file names a layer", home, {{kUser, "pml = cm"}, {kSystem, "pml = ^ucx"}}, false},
        {"environment, even an exclusion",
         {{"HOME", "/home/u"}, {"OMPI_MCA_pml", "^ucx"}},
         {},
         false},
        {"files listed instead of the usual ones",
         {{"HOME", "/home/u"}, {"OMPI_MCA_mca_base_param_files", "/a.conf:/b.conf"}},
         {{kSystem, "pml = ^ucx"}, {"/b.conf", "pml = cm"}},
         false},
        {"system folder moved",
         {{"OPAL_SYSCONFDIR", "/moved"}},
         {{kSystem, "pml = cm"}, {"/moved/openmpi-mca-params.conf", "pml = ^ucx"}},
         true},
        {"tuning file given to mpirun --am",
         {{"OMPI_MCA_mca_base_param_file_prefix", "t.conf"}},
         {},
         false},
        {"tuning file given to mpirun --tune",
         {{"OMPI_MCA_mca_base_envar_file_prefix", "t.conf"}},
         {},
         false},
    };
    for (const Case& c : cases) EXPECT_EQ(chooses_ob1(c.env, c.files), c.chosen) << c.what;
}

}  // namespace
}  // namespace match
#endif
