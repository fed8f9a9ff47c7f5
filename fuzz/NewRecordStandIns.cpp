// The style and text of a new record, which the text import calls only where it turns a file into a record: the
// fuzz target of the import reads text alone and links no project store.
#include "store/DataRows.h"

#include <cstdlib>

StyleRun DataRows::NewRecordStyle()
{
    std::abort();
}

QString DataRows::NewRecordRtf()
{
    std::abort();
}
