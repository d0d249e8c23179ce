% Spectra, short-term responses and the equations of motion of one vessel: its
% hydrodynamic results read from the formatted result interface file vessel.BXF (in
% the work folder), the vessel's motions solved from its matrices and forces, wave
% spectra created, and the response spectra, cross spectra and short-term responses
% of heave and pitch made from them and printed.
SET PRINT FILE 60 24 './' 'vessel' LANDSCAPE
RESPONSE FILE READ './' 'vessel' BXF-FORMATTED
% The heave velocity, made while the model has no specific point, and its values in
% beam seas replaced by the user's (ONLY replaces the rows the dialog shows).
RESPONSE CREATE RESPONSE-VARIABLE 'HEAVEV' 'Heave velocity' FIRST-DERIVATED 'HEAVE'
RESPONSE CHANGE RESPONSE-VARIABLE VALUES 'HEAVEV' 'Heave velocity, edited' 90
    (ONLY 0.2 1 0 0.4 2 0 0.6 3 0 0.8 4 0 1.0 5 0)
% The heave restoring of the vessel (element 33 of its restoring matrix) raised, then
% the rigid-body motions in head, beam and following seas at the frequencies of the
% excitation forces; they replace the motions the file held.
RESPONSE CHANGE BODY-MATRIX RESTORING 33 3500
RESPONSE RUN EQUATIONS-OF-MOTION (0 90 180) FORCE-FREQUENCIES
% One Pierson Moskowitz and one JONSWAP sea state, and a series of Pierson Moskowitz
% spectra of Hs 1 from Tz 5 to 12 s in steps of 3 s (NS1 to NS4).
RESPONSE CREATE WAVE-SPECTRUM 'PM1' 'Pierson Moskowitz' PIERSON-MOSKOWITZ SINGLE 4.0 8.0
RESPONSE CREATE WAVE-SPECTRUM 'JS1' 'JONSWAP' JONSWAP SINGLE HS-TZ 5.0 9.0 3.3 0.07 0.09
RESPONSE CREATE WAVE-SPECTRUM 'NS' 'Series' PIERSON-MOSKOWITZ FULL-RANGE 5 12 3
% The Pierson Moskowitz sea state changed to Hs 4.5 m before it is used.
RESPONSE CHANGE WAVE-SPECTRUM 'PM1' 'Pierson Moskowitz, Hs 4.5 m' 4.5 8.0
% A point at the bow, its vertical motion from the rigid-body motions, and sway
% mirrored from 90 onto 270 degrees.
RESPONSE CREATE SPECIFIC-POINT 'P1' 'Bow point' 50 0 10
RESPONSE CHANGE SPECIFIC-POINT 'P1' 'Bow point, deck level' 50 0 12
RESPONSE CREATE RESPONSE-VARIABLE 'BOWZ' 'Bow vertical motion' COMBINED-MOTION 'P1'
    ('SURGE' 'HEAVE' 'PITCH') DISPLACEMENT ABSOLUTE Z
RESPONSE CHANGE RESPONSE-VARIABLE MIRROR ('SWAY')
% A speed-reduction curve: Froude numbers against significant wave heights.
RESPONSE CREATE SPEED-REDUCTION-CURVE 'SLOW' 'Slowing down in heavy seas'
    (1 0.1 3 0.08 6 0.05)
% Response spectra of heave and pitch in head and beam seas, long-crested; their
% cross spectrum in the Pierson Moskowitz sea; short-crested heave with cos**2
% spreading; the short-term responses of heave over the series.
RESPONSE CREATE RESPONSE-SPECTRUM ('HEAVE' 'PITCH' 'BOWZ') (0 90) ('PM1' 'JS1') NONE
RESPONSE CREATE RESPONSE-CROSS-SPECTRUM 'HEAVE' 'PITCH' (0 90) ('PM1') NONE
CREATE WAVE-SPREADING-FUNCTION 'COS2' 'Cosine squared' COSINE-POWER 2
RESPONSE CREATE RESPONSE-SPECTRUM ('HEAVE') (90) ('PM1') 'COS2'
RESPONSE CREATE SHORT-TERM-RESPONSE ('HEAVE') (0 90) 'NS' 1 4 NONE
% The statistics of the response spectra and of the first cross spectrum, the
% response variables, and the solved heave, the bow's motion and the edited heave
% velocity in beam seas.
RESPONSE PRINT RESPONSE-SPECTRA SPECTRUM-STATISTICS (1 2 3 4 5 6 7 8 9 10 11 12 13)
RESPONSE PRINT RESPONSE-CO-SPECTRA SPECTRUM-STATISTICS 1
RESPONSE PRINT OVERVIEW RESPONSE-VARIABLES
RESPONSE PRINT RESPONSE-VARIABLES FIRST-ORDER ('HEAVE' 'BOWZ' 'HEAVEV') (90)
FILE EXIT
