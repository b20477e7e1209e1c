// The handlers that move between pages and fill in the install folder.
#pragma once

#include <cstdint>

void CustomLabelClicked(std::int32_t position, std::int32_t keyState);
void CustomBoxClicked();
void BackButtonClicked();
void AgreementBoxClicked();
void BrowseButtonClicked();
