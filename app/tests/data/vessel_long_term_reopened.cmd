% The long-term response example's model started again as an old model: PLOT
% repeats the display stored with the model (heave against the wave direction) into
% a new PostScript file, the prints show the stored analyses, and a new display of
% pitch against the probability level follows.
SET PRINT FILE 60 24 './' 'REOPRINT' LANDSCAPE
SET PLOT OFF './' 'REOPLOT' POSTSCRIPT A4
RESPONSE PLOT
RESPONSE PRINT OVERVIEW LONG-TERM-RESPONSES
RESPONSE PRINT WORKABILITY-ANALYSIS ('W1')
RESPONSE DISPLAY LONG-TERM-RESPONSE RESPONSE-VARIABLES ('PITCH') LOG-Q (0 90 180) 8
FILE EXIT
