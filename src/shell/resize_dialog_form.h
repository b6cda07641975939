#pragma once

#include "geometry/resize_form.h"
#include "shell/platform.h"

namespace orvantix::shell {

/// The Resize dialog's form as the platform shows it: the values, checks and aspect linkage of
/// `geometry::ResizeForm` under the Resize kind.
class ResizeDialogForm final : public DialogForm, public geometry::ResizeForm {
public:
    using geometry::ResizeForm::ResizeForm;
    DialogKind kind() const override { return DialogKind::Resize; }
};

}  // namespace orvantix::shell
