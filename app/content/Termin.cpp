#include "content/Termin.h"

#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "ui/HeldParts.h"

void Termin::Init(const TerminModel& model) {
    HeldParts::SetText(termin, model.termin);
    HeldParts::SetText(description, model.description);
    // A paragraph without emphasis has no term: its explanation stands alone.
    HeldParts::SetActive(termin, !model.termin.empty());
}
