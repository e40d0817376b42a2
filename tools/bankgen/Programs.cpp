// The factory program bank.
//
// Programs are planned (ProgramPlanner, which leaves their controller
// assignments to AssignmentPlanner), then written out (ProgramWriting). Every
// program's controller rows are worked out from the written bytes as loading
// it onto a fresh channel with its own chains would give them.
//
// programs.tsv, one row per program with a payload, tab-separated, header first:
//   number, name (the 20 stored bytes), category, layers, organ (1 when byte 157
//   is 'x'), size, effectBlockOffset, effectEntries, assignmentOffset,
//   assignmentCount, insertChain, aux1Chain, aux2Chain, level (signed), pan (signed),
//   programList, insertList, aux1List, aux2List (controller numbers in list
//   order, comma-separated, empty when none),
//   controllerNames (ctl=name for every controller the load sets, ascending,
//   joined with '|'; a name may be empty), controllerValues (ctl=value the same
//   way, values signed).

#include "BankGen.h"
#include "ProgramPlan.h"
#include "ProgramPlanner.h"
#include "ProgramWriting.h"
#include "RecordReading.h"

#include <sstream>
#include <stdexcept>

namespace bankgen
{
namespace
{
const Bytes& chainOrEmpty (const BankPayloads& chains, int n)
{
    static const Bytes none;
    return n > 0 && n < (int) chains.records.size() ? chains.records[(std::size_t) n] : none;
}

std::string programManifest (const BankPayloads& bank, const BankPayloads& chains)
{
    std::ostringstream out;
    out << "number\tname\tcategory\tlayers\torgan\tsize\teffectBlockOffset\teffectEntries\tassignmentOffset"
           "\tassignmentCount\tinsertChain\taux1Chain\taux2Chain\tlevel\tpan\tprogramList\tinsertList\taux1List"
           "\taux2List\tcontrollerNames\tcontrollerValues\n";

    for (std::size_t n = 1; n < bank.records.size(); ++n)
    {
        const auto& b = bank.records[n];

        if (b.empty())
            continue;

        const auto e = effectBlockOffset (b);
        const auto a = e + definitionBlockSize (b, e);
        const auto insert = u16At (b, 109), aux1 = u16At (b, 121), aux2 = u16At (b, 133);
        const auto rows = rebuildOnFreshChannel (b, chainOrEmpty (chains, insert), chainOrEmpty (chains, aux1), chainOrEmpty (chains, aux2));
        std::string names, values;

        for (const auto& [controller, name] : rows.names)
        {
            if (name.find_first_of ("\t\n|") != std::string::npos)
                throw std::runtime_error ("programs: a parameter name would break the manifest");

            names += (names.empty() ? "" : "|") + std::to_string (controller) + "=" + name;
            values += (values.empty() ? "" : "|") + std::to_string (controller) + "=" + std::to_string (rows.values.at (controller));
        }

        out << n << '\t' << std::string (b.begin(), b.begin() + 20) << '\t' << (int) (std::int8_t) b[30] << '\t' << (int) b[60]
            << '\t' << (b[157] == 'x' ? 1 : 0) << '\t' << b.size() << '\t' << e << '\t' << u16At (b, e + 2) << '\t' << a << '\t'
            << u16At (b, a + 2) << '\t' << insert << '\t' << aux1 << '\t' << aux2 << '\t' << (int) (std::int8_t) b[80] << '\t'
            << (int) (std::int8_t) b[83] << '\t' << joined (rows.lists[0]) << '\t' << joined (rows.lists[1]) << '\t' << joined (rows.lists[2])
            << '\t' << joined (rows.lists[3]) << '\t' << names << '\t' << values << '\n';
    }

    return out.str();
}
} // namespace

BankPayloads generatePrograms (const std::filesystem::path& manifestDir, const BankPayloads& chains)
{
    const auto plans = planPrograms (chains);
    BankPayloads bank;
    bank.records.resize (bankRecords + 1);
    Rng rng (0x2F0A11CEull);

    for (int n = 1; n <= bankRecords; ++n)
        if (plans[(std::size_t) n].present)
            bank.records[(std::size_t) n] = writeProgram (plans[(std::size_t) n], rng);

    writeFileIfChanged (manifestDir / "programs.tsv", programManifest (bank, chains));
    return bank;
}
} // namespace bankgen
