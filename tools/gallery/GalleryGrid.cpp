#include "Gallery.h"

#include "model/Factory_Banks_Tamro.h"
#include "model/RecordBank.h"
#include "model/ZJQClass.h"
#include "widgets/StsGrid.h"

namespace Gallery
{
namespace
{
// The factory program bank, copied once for the sheet; the cells share it
// and the last cell to go takes it along.
std::shared_ptr<RecordBank> factoryPrograms()
{
    static std::weak_ptr<RecordBank> shared;
    auto bank = shared.lock();

    if (bank == nullptr)
    {
        juce::MemoryBlock bytes;
        Factory_Banks_Tamro().appendProgramBank (bytes);
        bank = std::make_shared<RecordBank>();
        bank->build (ObjectType::Program, std::move (bytes), ZJQClass::programRecordCount);
        shared = bank;
    }

    return bank;
}

/** The program list's grid (274 x 510, as the program page styles it) over
    the factory programs, holding the bank it reads. */
class ProgramGridCell : public juce::Component
{
public:
    ProgramGridCell()
        : bank (factoryPrograms())
        , grid (bank.get())
    {
        grid.setColumnWidths ({ 50, 180, 0, 0 });
        grid.columnCount = 2;
        grid.setBounds (0, 0, 274, 510);
        addAndMakeVisible (grid);
        setSize (274, 510);
    }

    std::shared_ptr<RecordBank> bank;
    StsGrid grid;
};

/** A list type, and a program to select and show as the fifth row (0: no
    selection). */
Cell programGrid (const char* caption, int listType, int argument, int selectedProgram)
{
    return { caption, [listType, argument, selectedProgram]
             {
                 auto cell = std::make_unique<ProgramGridCell>();
                 auto& grid = cell->grid;
                 grid.setContent (listType, argument);

                 if (selectedProgram > 0)
                 {
                     grid.selectByKey (selectedProgram, false);
                     grid.setFirstRow (grid.selectedIndex - 4);
                 }

                 grid.takeEvents();
                 return cell;
             } };
}
} // namespace

void addGridCells (std::vector<Cell>& list)
{
    list.push_back (programGrid ("StsGrid programs, 104 selected", GridListType::notEmpty, 0, 104));
    list.push_back (programGrid ("StsGrid category FM", GridListType::category, 11, 0));
    list.push_back (programGrid ("StsGrid USER half (empty)", GridListType::bankHalf, 1, 0));
}
} // namespace Gallery
